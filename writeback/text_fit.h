#pragma once
// A written text against the cell it belongs to. The host measures the text (its bounding box); the update warns
// when a text reaches over its cell's edges and moves a new text inside its cell where the cell has room for it.
#include "base/geometry.h"
#include "table/drawing_records.h"

namespace qv {

inline constexpr char16_t kOverflowWarning[] = u"文字がセルからはみ出しています.";

struct Extent {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The area of data cell (col, row) between its edges.
Extent CellExtent(const DrawingData& data, int col, int row);

// The edges of the cell a text reaches over, one bit each.
enum CellEdge : unsigned { kLeftEdge = 1, kRightEdge = 2, kBottomEdge = 4, kTopEdge = 8 };
unsigned CrossedEdges(const Extent& text, const Extent& cell);

struct FitShift {
    Point shift{}; // z is always 0
    // False along an axis where the text is wider or higher than the cell.
    bool fitsAcross = false;
    bool fitsUp = false;
};

// The smallest move that brings the text inside the cell, a little clear of the edge it crossed so that its
// anchor does not land on a ruling line; along an axis where the text is larger than the cell it stays put.
FitShift ShiftIntoCell(const Extent& text, const Extent& cell);

} // namespace qv
