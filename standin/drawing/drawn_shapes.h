#pragma once
// What a block reference draws: the entities of its block, moved off the block's base point, scaled, turned and
// moved to the insertion point (nested references the same way, to a depth that stops a block inside itself),
// and its visible attributes. A view paints these and a pick tests them, so a reference looks and picks as what
// it draws.
#include "standin/drawing/bounds.h"
#include "standin/drawing/drawing.h"

#include <optional>
#include <vector>

namespace qv::standin {

// The shapes of a live INSERT in drawing coordinates; none for any other entity.
std::vector<Shape> insertShapes(const Drawing& drawing, const Entity& insert);

// The shapes an entity draws: its own, those of insertShapes for a block reference, a table object's grid and texts
// (tablePieces).
std::vector<Shape> drawnShapes(const Drawing& drawing, const Entity& entity);

// The box of everything the entity draws; none when it draws nothing with an extent.
std::optional<Box> drawnBounds(const Drawing& drawing, const Entity& entity);

} // namespace qv::standin
