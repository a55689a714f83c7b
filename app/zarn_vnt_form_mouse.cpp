// The main grid's mouse: drag selection and header clicks; its painting of columns that cannot take new texts;
// and the status bar and snapshot bookkeeping after each cursor move.
#include "app/zarn_vnt_form.h"

#include <algorithm>

namespace qv {

namespace {

// A table object's cell has no object of its own: the label names its table and its place there.
UString objectLabel(const DrawingData& data, const TextIndex& index, std::int64_t id) {
    if (id == 0)
        return {};
    const int k = id < 0 ? index.find(id) : -1;
    if (k < 0)
        return u" ID = " + hexUpper(id, 8);
    const TVntText& cell = data.TextList[static_cast<std::size_t>(k)];
    return u" ID = " + hexUpper(cell.tableID, 8) + u" (" + decimal(cell.tableRow + 1) + u", " +
           decimal(cell.tableCol + 1) + u")";
}

constexpr int kNoDrag = -1;

} // namespace

bool TzarnVNTForm::ColumnHasObject(int col) const {
    return StringGrid1.RowCount() >= 2 && StringGrid1.objectCountBelowRow0(col) > 0;
}

void TzarnVNTForm::StringGrid1MouseDown(StringGrid&, MouseButton button, ShiftState, int col, int row) {
    if (button != MouseButton::Left)
        return;
    if (col >= StringGrid1.FixedCols() && row >= StringGrid1.FixedRows()) {
        startCol = col;
        startRow = row;
        // The press has made its cell the only one selected: a drag that ends where the last one ended must
        // select again.
        moveCol = kNoDrag;
        moveRow = kNoDrag;
    }
}

void TzarnVNTForm::StringGrid1MouseMove(StringGrid&, ShiftState, int col, int row) {
    if (startCol < 0 || startRow < 0 || col < 0 || row < 0)
        return;
    if ((col == startCol && row == startRow) || (col == moveCol && row == moveRow))
        return;
    const GridRect range{startCol, startRow, std::max(col, StringGrid1.FixedCols()),
                         std::max(row, StringGrid1.FixedRows())};
    StringGrid1.setSelection(range);
    moveCol = col;
    moveRow = row;
}

void TzarnVNTForm::StringGrid1MouseUp(StringGrid&, MouseButton, ShiftState, int, int) {
    startCol = kNoDrag;
    startRow = kNoDrag;
}

void TzarnVNTForm::StringGrid1FixedCellClick(StringGrid&, int col, int row) {
    StringGrid& grid = StringGrid1;
    const int lastCol = grid.ColCount() - 1;
    const int lastRow = grid.RowCount() - 1;
    if (col == 0 && row == 0)
        grid.setSelection({grid.FixedCols(), grid.FixedRows(), lastCol, lastRow});
    else if (col == 0)
        grid.setSelection({grid.FixedCols(), row, lastCol, row});
    else if (row == 0)
        grid.setSelection({col, grid.FixedRows(), col, lastRow});
}

std::optional<CellOverpaint> TzarnVNTForm::StringGrid1DrawCell(StringGrid&, int col, int row, const PixelRect& rect,
                                                               DrawState state) {
    if (state.Fixed || ColumnHasObject(col))
        return std::nullopt;
    // The fill reaches over the grid lines so that a greyed column reads as one block.
    return CellOverpaint{{rect.Left - 4, rect.Top, rect.Right + 1, rect.Bottom + 1}, rect, StringGrid1.cell(col, row)};
}

void TzarnVNTForm::StringGrid1SelectCell(StringGrid&, int col, int, bool&) {
    if (col != clickCol)
        StatusBar1.setPanel(1, ColumnHasObject(col) ? UString() : UString(u"新規作成不可"));
    clickCol = col;
}

void TzarnVNTForm::StringGrid1Click(StringGrid&) {
    int textCol = StringGrid1.Col();
    int textRow = StringGrid1.Row();
    // A merged field shows the id of the text it shows.
    const std::int64_t id = StringGrid1.textCellOf(textCol, textRow) ? StringGrid1.object(textCol, textRow) : 0;
    // An edit reaches the snapshot one cursor move late: the move that ends the edit only notes the cell.
    if (edtColOld > 0 && edtRowOld > 0) {
        const UString& current = StringGrid1.cell(edtColOld, edtRowOld);
        if (StringGrid2.cell(edtColOld, edtRowOld) != current)
            StringGrid2.setCell(edtColOld, edtRowOld, current);
    }
    edtColOld = edtCol;
    edtRowOld = edtRow;
    if (StringGrid1.Col() > 0 && StringGrid1.Row() > 0)
        UndoRect = EditRect;
    StatusBar1.setPanel(0, objectLabel(data, textIndex_, id));
}

} // namespace qv
