/*
 * Moves a text by a relative step: each point that the alignment puts in force is read from the
 * host, has the displacement added on all three axes and is written back.
 */
#include "writeback/text_move.h"

#include "host/text_position_rules.h"

namespace qv {

namespace {

Point shifted(Point point, const Point& displacement) {
    for (std::size_t axis = 0; axis < 3; ++axis)
        point[axis] += displacement[axis];
    return point;
}

} // namespace

void MoveText(host::Text& text, int alignment, const Point& displacement) {
    if (host::insertionPointPositions(alignment))
        text.setInsertionPoint(shifted(text.InsertionPoint(), displacement));
    if (host::alignmentPointPositions(alignment))
        text.setTextAlignmentPoint(shifted(text.TextAlignmentPoint(), displacement));
}

} // namespace qv
