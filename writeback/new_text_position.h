#pragma once
// Where a new text copied from a reference text stands in the cell it was typed into. In each direction it keeps
// the reference's distance to the nearer edge of the reference's cell, so that a text near the lower edge of a
// tall merged field stays near the lower edge of a short cell instead of dropping into the row below. Between
// cells of the same size this is the reference's offset from the left and upper edges.
#include "base/geometry.h"

namespace qv {

// Two edges of a cell along one axis, in the order the edge lists hold them (left before right, upper before
// lower).
struct CellSpan {
    double first = 0;
    double second = 0;
};

// The coordinate in target that stands where value stands in reference; always strictly between target's edges
// when value is strictly between reference's.
double PositionInSpan(double value, CellSpan reference, CellSpan target);

} // namespace qv
