#pragma once
// Extents of the drawable entities, for picking by window and for a view to fit the drawing. Texts have no font
// here, so their box is an estimate from height and characters.
#include "base/text_extent.h"
#include "standin/drawing/entity.h"

#include <optional>

namespace qv::standin {

struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;

    bool contains(const Box& inner) const {
        return inner.minX >= minX && inner.maxX <= maxX && inner.minY >= minY && inner.maxY <= maxY;
    }
};

// None for entities drawn by their tags alone (blocks, hatches, dimensions, ...), which have no shape.
std::optional<Box> boundsOf(const Shape& shape);

// Where a justified text's baseline begins, from its alignment point and estimated width. CAD programs take
// group 11 as the position of such a text and recompute group 10 when they load it; the reader falls back on this
// estimate where a writer left group 10 unset or a placeholder.
Point baselineStart(const TextShape& text);

} // namespace qv::standin
