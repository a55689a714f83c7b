#pragma once
// Where the cells of a string grid fall in a viewport: the fixed columns and rows at the left and top, then the
// scrolled ones from the left column and top row on, each cell followed by a one-pixel grid line. Only what
// is visible is ever walked, so the cost does not grow with the table.
#include "grid/string_grid.h"

#include <optional>
#include <utility>
#include <vector>

namespace qv {

inline constexpr int kGridLineWidth = 1;

// One visible column (or row): its index, where it starts and its width (height) without the grid line.
struct CellSpan {
    int index;
    int start;
    int size;
    int end() const { return start + size; }
};

// How far the scrolled spans moved between two layouts of the same columns (rows): none when the fixed ones differ
// or no scrolled one is in both, as then nothing on screen can be reused.
std::optional<int> ScrolledShift(const std::vector<CellSpan>& before, const std::vector<CellSpan>& after, int fixed);

// The range [from, to) widened to the whole spans around it, grid lines included. A cell may paint a little past
// its own area (a handler's fill reaches over the grid lines and into the cell on the left), so a view that paints
// again only what changed paints the cells on either side of it as well.
std::pair<int, int> WithNeighbouringSpans(const std::vector<CellSpan>& spans, int from, int to);
// What a view paints again when the columns (rows) first to last change: the range of those in view, grid lines
// included, with their neighbours; nothing when none of them is in view.
std::optional<std::pair<int, int>> RepaintedExtent(const std::vector<CellSpan>& spans, int first, int last);

struct GridCellRef {
    int col;
    int row;
    friend bool operator==(const GridCellRef&, const GridCellRef&) = default;
};

class GridGeometry {
public:
    GridGeometry(const StringGrid& grid, int viewportWidth, int viewportHeight);

    const std::vector<CellSpan>& columns() const { return columns_; }
    const std::vector<CellSpan>& rows() const { return rows_; }

    // The cell whose area (its grid line included) holds the point; nothing off the cells.
    std::optional<GridCellRef> cellAt(int x, int y) const;
    // The visible column whose right grid line lies within slack pixels of x.
    std::optional<CellSpan> columnBorderNear(int x, int slack) const;
    std::optional<CellSpan> rowBorderNear(int y, int slack) const;
    // The area of a block of cells (a merged field) from its first cell's start to its last cell's end, its grid
    // lines inside included and those around it not; the part scrolled out of view counts, so that what is
    // painted in the block stays where it is as the view scrolls. Nothing when no cell of it is in view.
    std::optional<PixelRect> blockRect(const StringGrid& grid, const GridRect& cells) const;
    int fixedWidth() const { return fixedWidth_; }
    int fixedHeight() const { return fixedHeight_; }

    // The largest left column (top row) that still fills the viewport to the end of the table.
    static int lastLeftCol(const StringGrid& grid, int viewportWidth);
    static int lastTopRow(const StringGrid& grid, int viewportHeight);
    // How many scrolled columns (rows) fit whole from the left column (top row) on; at least one.
    int wholeScrolledColumns() const { return wholeScrolledColumns_; }
    int wholeScrolledRows() const { return wholeScrolledRows_; }

    // The long grid lines down and across the visible cells, the vertical ones first: each as
    // fill(x, y, width, height, fixedLine), fixedLine being the dark line around and between the fixed cells, the
    // others the light one between scrolled cells. Nothing when no cell is visible.
    template <class Fill>
    void forEachLongLine(int fixedCols, int fixedRows, Fill fill) const {
        if (columns_.empty() || rows_.empty())
            return;
        const int right = columns_.back().end() + kGridLineWidth;
        const int bottom = rows_.back().end() + kGridLineWidth;
        for (const CellSpan& col : columns_) {
            const bool fixedCol = col.index < fixedCols;
            fill(col.end(), 0, kGridLineWidth, fixedCol ? bottom : fixedHeight_, true);
            if (!fixedCol)
                fill(col.end(), fixedHeight_, kGridLineWidth, bottom - fixedHeight_, false);
        }
        for (const CellSpan& row : rows_) {
            const bool fixedRow = row.index < fixedRows;
            fill(0, row.end(), fixedRow ? right : fixedWidth_, kGridLineWidth, true);
            if (!fixedRow)
                fill(fixedWidth_, row.end(), right - fixedWidth_, kGridLineWidth, false);
        }
    }

private:
    std::vector<CellSpan> columns_;
    std::vector<CellSpan> rows_;
    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    int wholeScrolledColumns_ = 1;
    int wholeScrolledRows_ = 1;
};

} // namespace qv
