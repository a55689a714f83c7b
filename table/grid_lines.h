#pragma once
// The table's ruling from its segments: X of the vertical lines and Y of the horizontal lines, sorted, with
// lines closer than the tolerance merged.
#include "table/drawing_records.h"

namespace qv {

// A decimal number with a point or the user's separator; anything else (and a non-finite value) gives 0.1.
double ParseTolerance(std::u16string_view text, char16_t decimalSeparator);

// Fills the edges from the segments in list order, unsorted. An empty segment list leaves the edges as they
// were: a pick of texts alone is laid out on the previous table.
void ClassifySegments(const SegmentList& lines, double tolerance, TDblAry& colEdges, TDblAry& rowEdges);

// Columns ascending, rows descending; a value is kept only when it lies more than the tolerance beyond the last
// value kept. Lists of fewer than two values are left alone.
void SortAndMergeEdges(double tolerance, TDblAry& colEdges, TDblAry& rowEdges);

// The first span holding the coordinate strictly inside, or -1: i with edges[i] < x < edges[i + 1] for the
// ascending column edges, edges[i + 1] < y < edges[i] for the descending row edges.
int ColSpanIndex(const TDblAry& colEdges, double x);
int RowSpanIndex(const TDblAry& rowEdges, double y);

} // namespace qv
