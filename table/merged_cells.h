#pragma once
// Cells of the lattice that no drawn line separates. A title block rules a label across three columns of the
// lattice or a date over two of its rows; the lattice alone cuts such a field into pieces, while the segments
// show that it is one.
#include "table/drawing_records.h"

#include <vector>

namespace qv {

// A boundary between two neighbouring lattice cells counts as drawn when the segments lying on its lattice line
// (the line nearest to them, as the lattice merges lines closer than the tolerance) cover at least this share of
// it: a line drawn in pieces or with small gaps still separates, a line that only reaches past a corner does not.
constexpr double kDrawnBoundaryShare = 0.5;

// The joined fields as rectangles of grid cells (the data cells counted from 1, as the grid shows them), each of
// two cells or more, in the order of their top-left cells (rows first). Joined cells that do not fill a rectangle
// (an L around a drawn corner) are left as single cells: a field the grid would paint as one box has to be one.
// Nothing without segments: the lattice of a pick of texts alone is the previous table's, not theirs.
std::vector<GridRect> FindMergedCells(const DrawingData& data, double tolerance);

// For each lattice cell (span column i, span row j at j * spans + i), the index of its field in MergedCells, or
// -1; empty when there are no fields.
std::vector<int> MergedCellIndex(const DrawingData& data);

} // namespace qv
