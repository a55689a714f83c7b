// The main grid's handlers wired to the grids, and the history of changed cells behind UNDO, Ctrl+Z and Ctrl+Y.
#include "app/zarn_vnt_form.h"

namespace qv {

void TzarnVNTForm::wireGridHandlers() {
    StringGrid& main = StringGrid1;
    main.onGetEditText = [this](int c, int r, UString& text) { StringGrid1GetEditText(StringGrid1, c, r, text); };
    main.onSetEditText = [this](int c, int r, const UString& text) { StringGrid1SetEditText(StringGrid1, c, r, text); };
    main.onSelectCell = [this](int c, int r, bool& canSelect) { StringGrid1SelectCell(StringGrid1, c, r, canSelect); };
    main.onDrawCell = [this](int c, int r, const PixelRect& rect, DrawState state) {
        return StringGrid1DrawCell(StringGrid1, c, r, rect, state);
    };
    main.onDblClick = [this] { StringGrid1DblClick(StringGrid1); };
    main.onCellPending = [this](int c, int r) {
        return CellPending{Pending.state(c, r), Pending.reason(StringGrid1, drawnTexts(), c, r)};
    };
    // The snapshot grid never has the focus or the mouse, but it gets the same handlers as the main grid.
    for (StringGrid* grid : {&StringGrid1, &StringGrid2}) {
        StringGrid& sender = *grid;
        sender.onClick = [this, &sender] { StringGrid1Click(sender); };
        sender.onKeyPress = [this, &sender](char16_t& key, ShiftState shift) {
            StringGrid1KeyPress(sender, key, shift);
        };
        sender.onKeyUp = [this, &sender](std::uint16_t& key, ShiftState shift) {
            StringGrid1KeyUp(sender, key, shift);
        };
        sender.onKeyDown = [this, &sender](std::uint16_t& key, ShiftState shift) {
            StringGrid1KeyDown(sender, key, shift);
        };
        sender.onMouseDown = [this, &sender](MouseButton b, ShiftState s, int c, int r) {
            StringGrid1MouseDown(sender, b, s, c, r);
        };
        sender.onMouseMove = [this, &sender](ShiftState s, int c, int r) { StringGrid1MouseMove(sender, s, c, r); };
        sender.onMouseUp = [this, &sender](MouseButton b, ShiftState s, int c, int r) {
            StringGrid1MouseUp(sender, b, s, c, r);
        };
        sender.onFixedCellClick = [this, &sender](int c, int r) { StringGrid1FixedCellClick(sender, c, r); };
        // Keys and the mouse still reach the grid while a long command runs, so it is the grid that keeps its
        // cells (and the key-up shortcuts that rewrite them or the log) from changing under the loop.
        sender.refuseChanges = [this] { return Busy(); };
    }
}

void TzarnVNTForm::FormDestroy() {
    history_.clear();
}

void TzarnVNTForm::StringGrid1GetEditText(StringGrid&, int ACol, int ARow, UString& value) {
    // Loaded anew, also when a command rewrote the cell under the open editor: whatever was typed before has been
    // recorded by that command first.
    typingCol_ = ACol;
    typingRow_ = ARow;
    typingBefore_ = value;
}

void TzarnVNTForm::StringGrid1SetEditText(StringGrid& sender, int ACol, int ARow, const UString&) {
    edtCol = ACol;
    edtRow = ARow;
    EditRect = StringGrid1.Selection();
    if (!sender.EditorMode()) {
        recordTyping();
        typingCol_ = -1;
        typingRow_ = -1;
    }
}

void TzarnVNTForm::recordTyping() {
    if (typingCol_ < 0)
        return;
    const UString& now = StringGrid1.cell(typingCol_, typingRow_);
    if (now == typingBefore_)
        return;
    HistoryStep step;
    step.changes.push_back({typingCol_, typingRow_, typingBefore_, now});
    step.range = {typingCol_, typingRow_, typingCol_, typingRow_};
    step.typed = true;
    typingBefore_ = now;
    recordStep(std::move(step));
}

void TzarnVNTForm::recordSinceSnapshot(const GridRect& range) {
    HistoryStep step;
    step.changes = GridHistory::differences(StringGrid2, StringGrid1);
    step.range = range;
    recordStep(std::move(step));
}

void TzarnVNTForm::recordStep(HistoryStep step) {
    history_.record(std::move(step));
    historyMoved();
}

void TzarnVNTForm::historyMoved() {
    UNDO1.setEnabled(history_.canUndo());
}

void TzarnVNTForm::UndoChange() {
    recordTyping();
    history_.undo(StringGrid1);
    historyMoved();
}

void TzarnVNTForm::RedoChange() {
    recordTyping();
    history_.redo(StringGrid1);
    historyMoved();
}

void TzarnVNTForm::SpeedButton1Click() {
    UndoChange();
}

} // namespace qv
