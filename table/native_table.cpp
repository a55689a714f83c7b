#include "table/native_table.h"

#include "host/mtext_content.h"

namespace qv {

std::int64_t TableCellId(int row, int col, int columns) {
    return -(static_cast<std::int64_t>(row) * columns + col + 1);
}

DrawingData NativeTableData(host::ObjectId tableId, const host::TableReading& table) {
    DrawingData data;
    // The lattice lies in the table's own frame from its top-left corner: the grid needs the order and the
    // proportions of the cells, whichever way the table is turned in the drawing.
    // A size the table does not give (or gives as 0) still keeps its cells apart.
    const auto size = [](double value) { return value > 0 ? value : 1.0; };
    const Point& origin = table.insertion;
    double x = origin[0];
    data.ColEdges.push_back(x);
    for (double width : table.columnWidths)
        data.ColEdges.push_back(x += size(width));
    double y = origin[1];
    data.RowEdges.push_back(y);
    for (double height : table.rowHeights)
        data.RowEdges.push_back(y -= size(height));

    std::vector<bool> covered(static_cast<std::size_t>(table.rows) * static_cast<std::size_t>(table.columns));
    for (const host::CellRange& range : table.merged) {
        data.MergedCells.push_back({range.minCol + 1, range.minRow + 1, range.maxCol + 1, range.maxRow + 1});
        for (int r = range.minRow; r <= range.maxRow; ++r)
            for (int c = range.minCol; c <= range.maxCol; ++c)
                if (r != range.minRow || c != range.minCol)
                    covered[static_cast<std::size_t>(r) * static_cast<std::size_t>(table.columns) +
                            static_cast<std::size_t>(c)] = true;
    }
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c) {
            const std::size_t k =
                static_cast<std::size_t>(r) * static_cast<std::size_t>(table.columns) + static_cast<std::size_t>(c);
            if (covered[k])
                continue;
            TVntText record;
            record.kind = TextKind::TableCell;
            record.objID = TableCellId(r, c, table.columns);
            record.tableID = tableId;
            record.tableRow = r;
            record.tableCol = c;
            record.content = k < table.texts.size() ? table.texts[k] : UString();
            record.sText = host::DecodeMText(record.content);
            const auto mid = [](const TDblAry& edges, int i) {
                return (edges[static_cast<std::size_t>(i)] + edges[static_cast<std::size_t>(i) + 1]) / 2;
            };
            record.base = {mid(data.ColEdges, c), mid(data.RowEdges, r), 0};
            data.TextList.push_back(std::move(record));
        }
    return data;
}

} // namespace qv
