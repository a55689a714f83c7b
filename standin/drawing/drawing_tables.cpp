// Table objects of a drawing: their cells beside the tags they were read from.
#include "standin/drawing/drawing.h"

namespace qv::standin {

void Drawing::addTable(EntityId id, TableShape table) {
    tables_[id] = std::move(table);
}

const TableShape* Drawing::table(EntityId id) const {
    const auto found = tables_.find(id);
    return found == tables_.end() ? nullptr : &found->second;
}

// A cell can only be set while its table is live. Undo uses this too: it runs backwards, so a
// table erased after the cell was set is live again by then.
bool Drawing::setTableCell(Entity& entity, int row, int col, const UString& content) {
    const auto found = tables_.find(entity.id);
    if (found == tables_.end() || entity.erased)
        return false;
    TableShape& table = found->second;
    if (row < 0 || col < 0 || row >= table.rows || col >= table.columns)
        return false;
    TableCell& cell = table.cell(row, col);
    // The old content and changed flag must be saved before the cell is overwritten and the entity
    // marked.
    UndoRecord before{UndoRecord::Edit::TableCellSet, entity.id, entity.changed, {}, {}};
    before.cellRow = row;
    before.cellCol = col;
    before.cellContent = cell.content;
    record(std::move(before));
    cell.content = content;
    markChanged(entity);
    return true;
}

} // namespace qv::standin
