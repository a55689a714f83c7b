#pragma once
// What a pick by window takes from a drawing: the live entities of one space (the model, or the paper space of the
// layout shown) lying wholly inside the window, or all of them when there is no window, in drawing order.
#include "standin/drawing/bounds.h"
#include "standin/drawing/drawing.h"

#include <functional>
#include <optional>
#include <vector>

namespace qv::standin {

// Whether a pick may take an entity: the pick's filter, as the host applies it while the user picks.
using Selectable = std::function<bool(EntityId)>;

std::vector<EntityId> pickByWindow(const Drawing& drawing, const std::optional<Box>& window,
                                   SpaceIndex space = kModelSpace);

// Adds the taken entities that the pick does not hold yet and that selectable passes (all when it is empty), in
// their order: a window over hundreds of thousands of entities takes one hash look-up for each.
void addToPick(std::vector<EntityId>& picked, const std::vector<EntityId>& taken, const Selectable& selectable);

} // namespace qv::standin
