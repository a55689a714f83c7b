#pragma once
// Where the cells of a string grid fall in a viewport: the fixed columns and rows at the left and top, then the
// scrolled ones from the left column and top row on, each cell followed by a one-pixel grid line. Only what
// is visible is ever walked, so the cost does not grow with the table.
#include "grid/string_grid.h"

#include <optional>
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
    int fixedWidth() const { return fixedWidth_; }
    int fixedHeight() const { return fixedHeight_; }

    // The largest left column (top row) that still fills the viewport to the end of the table.
    static int lastLeftCol(const StringGrid& grid, int viewportWidth);
    static int lastTopRow(const StringGrid& grid, int viewportHeight);
    // How many scrolled columns (rows) fit whole from the left column (top row) on; at least one.
    int wholeScrolledColumns() const { return wholeScrolledColumns_; }
    int wholeScrolledRows() const { return wholeScrolledRows_; }

private:
    std::vector<CellSpan> columns_;
    std::vector<CellSpan> rows_;
    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    int wholeScrolledColumns_ = 1;
    int wholeScrolledRows_ = 1;
};

} // namespace qv
