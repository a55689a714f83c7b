/*
 * Computes the bounding box of what the entities live in one space draw, by breaking each entity
 * into shapes and each shape into an outline whose points widen the box.
 */
#include "standin/app/drawing_extents.h"

#include "standin/app/entity_outline.h"
#include "standin/drawing/drawn_shapes.h"

#include <algorithm>

namespace qv::standin {

namespace {

void include(std::optional<Box>& extents, DrawingPoint point) {
    // The first point becomes a box of no size, so the origin is not drawn in: points (5,5) and
    // (8,6) give 5 to 8 by 5 to 6.
    if (!extents) {
        extents = Box{point.x, point.y, point.x, point.y};
        return;
    }
    extents->minX = std::min(extents->minX, point.x);
    extents->minY = std::min(extents->minY, point.y);
    extents->maxX = std::max(extents->maxX, point.x);
    extents->maxY = std::max(extents->maxY, point.y);
}

} // namespace

std::optional<Box> drawingExtents(const Drawing& drawing, SpaceIndex space) {
    std::optional<Box> extents;
    for (const Entity& entity : drawing.entities()) {
        if (!liveInSpace(entity, space))
            continue;
        for (const Shape& shape : drawnShapes(drawing, entity)) {
            const Outline outline = outlineOf(shape);
            for (const auto& run : outline.runs)
                for (const DrawingPoint& point : run)
                    include(extents, point);
            if (outline.area)
                for (const DrawingPoint& corner : *outline.area)
                    include(extents, corner);
        }
    }
    // Still empty when no entity of the space yielded a point.
    return extents;
}

} // namespace qv::standin
