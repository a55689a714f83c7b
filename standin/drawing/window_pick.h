#pragma once
// What a pick by window takes from a drawing: the live model-space entities lying wholly inside the window, or
// all of them when there is no window, in drawing order.
#include "standin/drawing/bounds.h"
#include "standin/drawing/drawing.h"

#include <functional>
#include <optional>
#include <vector>

namespace qv::standin {

// Whether a pick may take an entity: the pick's filter, as the host applies it while the user picks.
using Selectable = std::function<bool(EntityId)>;

std::vector<EntityId> pickByWindow(const Drawing& drawing, const std::optional<Box>& window);

} // namespace qv::standin
