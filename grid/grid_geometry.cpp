/*
 * Turns the column and row sizes of a grid into pixel spans and answers hit tests, border
 * searches, block rectangles and repaint ranges from them. Both axes run through the same helpers,
 * with an Axis supplying the counts and the size method. The constructor lays out each axis once
 * and later queries read those spans, so a geometry has to be built again after the grid scrolls
 * or its sizes change.
 */
#include "grid/grid_geometry.h"

#include <algorithm>

namespace qv {

namespace {

struct Axis {
    int count;
    int fixed;
    int first; // left column or top row
    int (StringGrid::*size)(int) const;
};

Axis columnAxis(const StringGrid& grid) {
    return {grid.ColCount(), grid.FixedCols(), grid.LeftCol(), &StringGrid::colWidth};
}
Axis rowAxis(const StringGrid& grid) {
    return {grid.RowCount(), grid.FixedRows(), grid.TopRow(), &StringGrid::rowHeight};
}

// Lays out the fixed cells, then the scrolled ones until the viewport is full. Returns the fixed extent.
int layOut(const StringGrid& grid, const Axis& axis, int extent, std::vector<CellSpan>& spans, int& wholeScrolled) {
    int at = 0;
    for (int i = 0; i < axis.fixed && at < extent; ++i) {
        // A negative size counts as zero, yet the cell still takes its grid line, so the position
        // always advances and no more than extent spans can be made.
        const int size = std::max((grid.*axis.size)(i), 0);
        spans.push_back({i, at, size});
        at += size + kGridLineWidth;
    }
    const int fixedExtent = at;
    wholeScrolled = 0;
    // Starting no lower than the fixed count keeps a fixed cell from being laid out twice.
    for (int i = std::max(axis.first, axis.fixed); i < axis.count && at < extent; ++i) {
        const int size = std::max((grid.*axis.size)(i), 0);
        spans.push_back({i, at, size});
        at += size + kGridLineWidth;
        // The last cell may be cut off and is then not counted: with extent 100, a fixed cell of
        // 20 and scrolled ones of 30, the position goes 21, 52, 83, 114, so three scrolled spans
        // are made and two are whole.
        if (at <= extent)
            ++wholeScrolled;
    }
    wholeScrolled = std::max(wholeScrolled, 1);
    return fixedExtent;
}

// Walks back from the last cell while the cells still fit beside the fixed ones. With ten cells of
// 19, one of them fixed, and extent 100, room falls from 80 to 0 at index 6, which is the answer.
// A last cell too big to fit is still returned, so the end can be reached.
int lastFirst(const StringGrid& grid, const Axis& axis, int extent) {
    int room = extent;
    for (int i = 0; i < axis.fixed; ++i)
        room -= std::max((grid.*axis.size)(i), 0) + kGridLineWidth;
    int first = axis.count - 1;
    for (int i = axis.count - 1; i >= axis.fixed; --i) {
        room -= std::max((grid.*axis.size)(i), 0) + kGridLineWidth;
        if (room < 0)
            break;
        first = i;
    }
    return std::max(first, axis.fixed);
}

std::optional<int> spanAt(const std::vector<CellSpan>& spans, int v) {
    for (const CellSpan& s : spans) {
        if (v >= s.start && v < s.end() + kGridLineWidth)
            return s.index;
    }
    return std::nullopt;
}

std::optional<CellSpan> borderNear(const std::vector<CellSpan>& spans, int v, int slack) {
    for (const CellSpan& s : spans) {
        if (v >= s.end() - slack && v <= s.end() + slack)
            return s;
    }
    return std::nullopt;
}

} // namespace

GridGeometry::GridGeometry(const StringGrid& grid, int viewportWidth, int viewportHeight) {
    fixedWidth_ = layOut(grid, columnAxis(grid), viewportWidth, columns_, wholeScrolledColumns_);
    fixedHeight_ = layOut(grid, rowAxis(grid), viewportHeight, rows_, wholeScrolledRows_);
}

std::optional<GridCellRef> GridGeometry::cellAt(int x, int y) const {
    const auto col = spanAt(columns_, x);
    const auto row = spanAt(rows_, y);
    if (!col || !row)
        return std::nullopt;
    return GridCellRef{*col, *row};
}

std::optional<CellSpan> GridGeometry::columnBorderNear(int x, int slack) const {
    return borderNear(columns_, x, slack);
}
std::optional<CellSpan> GridGeometry::rowBorderNear(int y, int slack) const {
    return borderNear(rows_, y, slack);
}

int GridGeometry::lastLeftCol(const StringGrid& grid, int viewportWidth) {
    return lastFirst(grid, columnAxis(grid), viewportWidth);
}

int GridGeometry::lastTopRow(const StringGrid& grid, int viewportHeight) {
    return lastFirst(grid, rowAxis(grid), viewportHeight);
}

namespace {

// The start and end of the spans first..last along one axis, from the visible ones and the sizes of those out of
// view; false when none of them is visible.
bool blockExtent(const std::vector<CellSpan>& spans, int first, int last, int (*size)(const StringGrid&, int),
                 const StringGrid& grid, int& start, int& end) {
    const CellSpan* low = nullptr;
    const CellSpan* high = nullptr;
    for (const CellSpan& s : spans) {
        if (s.index < first || s.index > last)
            continue;
        // Spans are in ascending index order, so the first match is the lowest visible cell and
        // the last match the highest.
        if (!low)
            low = &s;
        high = &s;
    }
    if (!low)
        return false;
    // Cells ahead of the lowest visible one are walked back by size and line: columns 3 to 6 of
    // width 30, with 5 the first in view at 21, start at 21 - 31 - 31 = -41.
    start = low->start;
    for (int i = low->index - 1; i >= first; --i)
        start -= std::max(size(grid, i), 0) + kGridLineWidth;
    end = high->end();
    for (int i = high->index + 1; i <= last; ++i)
        end += kGridLineWidth + std::max(size(grid, i), 0);
    return true;
}

} // namespace

std::optional<PixelRect> GridGeometry::blockRect(const StringGrid& grid, const GridRect& cells) const {
    PixelRect r;
    const auto width = [](const StringGrid& g, int i) { return g.colWidth(i); };
    const auto height = [](const StringGrid& g, int i) { return g.rowHeight(i); };
    if (!blockExtent(columns_, cells.Left, cells.Right, width, grid, r.Left, r.Right) ||
        !blockExtent(rows_, cells.Top, cells.Bottom, height, grid, r.Top, r.Bottom))
        return std::nullopt;
    return r;
}

std::optional<int> ScrolledShift(const std::vector<CellSpan>& before, const std::vector<CellSpan>& after, int fixed) {
    const auto scrolled = [fixed](const CellSpan& s) { return s.index >= fixed; };
    const auto beforeScrolled = std::find_if(before.begin(), before.end(), scrolled);
    const auto afterScrolled = std::find_if(after.begin(), after.end(), scrolled);
    const auto sameSpan = [](const CellSpan& a, const CellSpan& b) {
        return a.index == b.index && a.start == b.start && a.size == b.size;
    };
    if (!std::equal(before.begin(), beforeScrolled, after.begin(), afterScrolled, sameSpan))
        return std::nullopt;
    // The first scrolled span found in both layouts decides: index 6 going from 52 to 21 gives
    // -31, and a changed size gives none.
    for (auto a = afterScrolled; a != after.end(); ++a) {
        const auto b =
            std::find_if(beforeScrolled, before.end(), [&](const CellSpan& s) { return s.index == a->index; });
        if (b != before.end())
            return b->size == a->size ? std::optional(a->start - b->start) : std::nullopt;
    }
    return std::nullopt;
}

std::pair<int, int> WithNeighbouringSpans(const std::vector<CellSpan>& spans, int from, int to) {
    std::pair<int, int> range{from, to};
    for (const CellSpan& s : spans) {
        // The tests use from and to as passed, not the growing range, so the widening stops at one
        // neighbour on each side. For spans starting at 0, 21 and 52 with sizes 20, 30 and 30, the
        // range 21 to 52 becomes 0 to 83.
        if (from - 1 >= s.start && from - 1 < s.end() + kGridLineWidth)
            range.first = std::min(range.first, s.start);
        if (to >= s.start && to < s.end() + kGridLineWidth)
            range.second = std::max(range.second, s.end() + kGridLineWidth);
    }
    return range;
}

std::optional<std::pair<int, int>> RepaintedExtent(const std::vector<CellSpan>& spans, int first, int last) {
    std::optional<std::pair<int, int>> range;
    for (const CellSpan& s : spans) {
        if (s.index < first || s.index > last)
            continue;
        if (!range)
            range = std::pair(s.start, s.end() + kGridLineWidth);
        range->first = std::min(range->first, s.start);
        range->second = std::max(range->second, s.end() + kGridLineWidth);
    }
    if (range)
        range = WithNeighbouringSpans(spans, range->first, range->second);
    return range;
}

} // namespace qv
