#pragma once
// What an on-screen pick takes from a drawing. A click takes the entity under it; a drag spans a window when it
// goes from left to right (entities lying wholly inside) and a crossing when it goes from right to left
// (entities inside or touched), as CAD programs do.
#include "standin/app/view_transform.h"
#include "standin/drawing/drawing.h"
#include "standin/drawing/window_pick.h"

#include <optional>
#include <vector>

namespace qv::standin {

enum class PickKind { Point, Window, Crossing };

// A press and release closer than threshold pixels on both axes are a click.
PickKind pickKindOfDrag(ScreenPoint from, ScreenPoint to, double threshold);

// The smallest box holding both points.
Box boxSpanning(DrawingPoint a, DrawingPoint b);

// The live entities of the space inside the box or touching it, in drawing order.
std::vector<EntityId> pickByCrossing(const Drawing& drawing, const Box& crossing, SpaceIndex space = kModelSpace);

// The entity of the space drawn last among those passing within tolerance of the point: the one the user sees on
// top. With selectable given, the entities it refuses are passed over, as if they were not drawn.
std::optional<EntityId> pickAtPoint(const Drawing& drawing, DrawingPoint point, double tolerance,
                                    const Selectable& selectable = nullptr, SpaceIndex space = kModelSpace);

} // namespace qv::standin
