/*
 * Answers reads and edits of one table entity, addressed by zero-based row and column. Each call
 * fetches the table again by id and checks the cell before touching it. Merged cells are the main
 * difficulty: rangeOf turns any cell into the range it belongs to, and edits, merge queries and
 * the bulk reading build on it.
 */
#include "standin/automation/table_object.h"

#include "host/host_error.h"

namespace qv::standin {

const TableShape& TableObject::live() {
    // The entity is looked up before its table is asked for. An erased entity and one without a
    // table end in the same error.
    const TableShape* table = drawing_.find(id_) ? drawing_.table(id_) : nullptr;
    if (!table)
        throw host::HostError(u"The object was erased.");
    return *table;
}

// Has to run before table.cell() or the size lists are indexed with a caller's numbers.
void TableObject::requireCell(const TableShape& table, int row, int col) {
    if (row < 0 || col < 0 || row >= table.rows || col >= table.columns)
        throw host::HostError(u"The cell lies outside the table.");
}

// A covered cell is hidden by a merge that starts above or to the left, so the search goes back
// until an uncovered cell's span reaches it. With an anchor at (1, 1) spanning 2 rows and 3
// columns, cell (2, 3) gives rows 1 to 2 and columns 1 to 3. Spans are cut at the table's edge: in
// 4 rows, a span of 2 from row 3 ends at row 3.
host::CellRange TableObject::rangeOf(const TableShape& table, int row, int col) {
    if (table.cell(row, col).covered)
        for (int r = row; r >= 0; --r)
            for (int c = col; c >= 0; --c) {
                const TableCell& anchor = table.cell(r, c);
                if (!anchor.covered && r + anchor.mergeRows > row && c + anchor.mergeColumns > col)
                    return {r, std::min(table.rows, r + anchor.mergeRows) - 1, c,
                            std::min(table.columns, c + anchor.mergeColumns) - 1};
            }
    // Reached by an uncovered cell, and by a covered one for which no anchor was found; the latter
    // is then described by its own spans.
    const TableCell& cell = table.cell(row, col);
    return {row, std::min(table.rows, row + cell.mergeRows) - 1, col,
            std::min(table.columns, col + cell.mergeColumns) - 1};
}

int TableObject::Rows() {
    return live().rows;
}

int TableObject::Columns() {
    return live().columns;
}

UString TableObject::GetText(int row, int col) {
    const TableShape& table = live();
    requireCell(table, row, col);
    const TableCell& cell = table.cell(row, col);
    // A covered cell reads as empty, not as the text of its merge, although SetText on the same
    // cell writes to the anchor.
    return cell.covered ? UString() : cell.content;
}

void TableObject::SetText(int row, int col, const UString& text) {
    const TableShape& table = live();
    requireCell(table, row, col);
    const host::CellRange range = rangeOf(table, row, col);
    if (!table.cell(range.minRow, range.minCol).textCell)
        throw host::HostError(u"The cell holds a block, not a text.");
    // The edit would reach one copy of the cells alone.
    if (table.copy.state == CopyState::Unmatched)
        throw host::HostError(u"The table takes no edit: " + table.copy.problem + u".");
    // The entity is looked up again because the edit needs the entity, while live() gives only a
    // const table; live() has already shown that it exists.
    drawing_.setTableCell(*drawing_.find(id_), range.minRow, range.minCol, text);
}

bool TableObject::IsMergedCell(int row, int col, int& minRow, int& maxRow, int& minCol, int& maxCol) {
    const TableShape& table = live();
    requireCell(table, row, col);
    const host::CellRange range = rangeOf(table, row, col);
    minRow = range.minRow, maxRow = range.maxRow, minCol = range.minCol, maxCol = range.maxCol;
    // The limits are filled in for a single cell too, as its own row and column; only the result
    // tells whether it is merged.
    return range.maxRow > range.minRow || range.maxCol > range.minCol;
}

Point TableObject::InsertionPoint() {
    return live().insertion;
}

double TableObject::GetRowHeight(int row) {
    const TableShape& table = live();
    // Column 0 stands in so that the cell check tests the row; a table without columns is refused
    // as well.
    requireCell(table, row, 0);
    return table.rowHeights[static_cast<std::size_t>(row)];
}

double TableObject::GetColumnWidth(int col) {
    const TableShape& table = live();
    requireCell(table, 0, col);
    return table.columnWidths[static_cast<std::size_t>(col)];
}

// The whole table at once, without a lookup per cell.
host::TableReading TableObject::readTable() {
    const TableShape& table = live();
    host::TableReading reading;
    reading.rows = table.rows;
    reading.columns = table.columns;
    reading.insertion = table.insertion;
    reading.rowHeights = table.rowHeights;
    reading.columnWidths = table.columnWidths;
    // Texts are stored row by row, so cell (r, c) is at r * columns + c: with 3 columns, (1, 2) is
    // entry 5. Covered cells add an empty text to keep that position right.
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c) {
            const TableCell& cell = table.cell(r, c);
            reading.texts.push_back(cell.covered ? UString() : cell.content);
            // Only the anchor adds a range, so each merge is listed once.
            if (!cell.covered && (cell.mergeRows > 1 || cell.mergeColumns > 1))
                reading.merged.push_back(rangeOf(table, r, c));
        }
    return reading;
}

} // namespace qv::standin
