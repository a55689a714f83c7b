#include "table/cell_placement.h"

#include "table/grid_lines.h"
#include "table/merged_cells.h"

#include <cmath>

namespace qv {

bool HasTable(const DrawingData& data) {
    return !data.TextList.empty() && data.RowEdges.size() >= 2 && data.ColEdges.size() >= 2;
}

namespace {

// Width for a pixel count, as the grid stores widths: truncated. In integers, as 45 * 1.4 in doubles lies just
// below 63.
int widened(int pixels) {
    return pixels * 14 / 10;
}

void fitColumnsToDrawing(StringGrid& grid, const TDblAry& colEdges, double scale) {
    for (int c = 1; c < grid.ColCount(); ++c) {
        const double units = colEdges[static_cast<std::size_t>(c)] - colEdges[static_cast<std::size_t>(c) - 1];
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        const double e = std::nearbyint(units / scale) + 2;
        if (e < StringGrid::kDefaultColWidth)
            grid.setColWidth(c, widened(static_cast<int>(e)));
    }
}

} // namespace

bool FillMainGrid(StringGrid& grid, const DrawingData& data, const std::function<int(const UString&)>& textWidth) {
    if (!HasTable(data))
        return false;
    grid.beginUpdate();
    grid.setRowCount(static_cast<int>(data.RowEdges.size()));
    grid.setColCount(static_cast<int>(data.ColEdges.size()));
    grid.clearCells();
    // A new table is laid out anew: the previous table's widths and scroll position say nothing about it.
    for (int c = 0; c < grid.ColCount(); ++c)
        grid.setColWidth(c, StringGrid::kDefaultColWidth);
    grid.setLeftCol(grid.FixedCols());
    grid.setTopRow(grid.FixedRows());
    for (int r = 1; r < grid.RowCount(); ++r)
        grid.setCell(0, r, decimal(r));
    for (int c = 1; c < grid.ColCount(); ++c)
        grid.setCell(c, 0, decimal(c));

    // A merged field's text stays in the lattice cell that holds it, the cell the write-back pairs with that
    // text: an edit of the field rewrites the text where it is drawn, and the next reading finds it in the same
    // cell. Of several texts in one field the last one shows, as in a single cell; a field without a text takes
    // a new one in its top-left cell.
    std::vector<MergedRegion> regions;
    for (const GridRect& cells : data.MergedCells)
        regions.push_back({cells, cells.Left, cells.Top});
    const std::vector<int> regionOf = MergedCellIndex(data);
    const auto spanCols = static_cast<std::size_t>(data.ColEdges.size() - 1);

    double scale = 0;
    for (const TVntText& text : data.TextList) {
        const int k = ColSpanIndex(data.ColEdges, text.base[0]);
        const int j = RowSpanIndex(data.RowEdges, text.base[1]);
        if (k < 0 || j < 0)
            continue;
        if (!regionOf.empty()) {
            const int region = regionOf[static_cast<std::size_t>(j) * spanCols + static_cast<std::size_t>(k)];
            if (region >= 0) {
                regions[static_cast<std::size_t>(region)].textCol = k + 1;
                regions[static_cast<std::size_t>(region)].textRow = j + 1;
            }
        }
        grid.setCell(k + 1, j + 1, text.sText);
        grid.setObject(k + 1, j + 1, text.objID);
        const int w = textWidth(text.sText) + 10;
        if (grid.colWidth(k + 1) <= w) {
            grid.setColWidth(k + 1, widened(w));
            scale = (data.ColEdges[static_cast<std::size_t>(k) + 1] - data.ColEdges[static_cast<std::size_t>(k)]) / w;
        }
    }
    if (scale > 0)
        fitColumnsToDrawing(grid, data.ColEdges, scale);
    grid.setMergedRegions(std::move(regions));
    grid.endUpdate();
    return true;
}

} // namespace qv
