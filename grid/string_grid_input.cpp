// The grid's cell editor and its reaction to keys and the mouse: what a string grid with editing, range
// selection and Tab navigation does before and after it calls the window's handlers.
#include "grid/string_grid.h"

#include <algorithm>

namespace qv {

namespace {
constexpr char16_t kDel = 0x7F;
constexpr char16_t kLastC1Control = 0x9F;
} // namespace

void StringGrid::showEditor() {
    if (editorOpen_ || !contains(col_, row_) || isFixed(col_, row_) || editsRefused())
        return;
    editorCreated_ = true;
    editorOpen_ = true;
    editorCol_ = col_;
    editorRow_ = row_;
    editCellOf(editorCol_, editorRow_);
    loadEditor();
    changed();
}

void StringGrid::hideEditor() {
    if (!editorOpen_)
        return;
    editorOpen_ = false;
    storeEditorText();
    changed();
}

void StringGrid::loadEditor() {
    UString text = (*cells_)[index(editorCol_, editorRow_)].text;
    if (onGetEditText)
        onGetEditText(editorCol_, editorRow_, text);
    editorText_ = text;
    // A text set by the program leaves nothing to undo, as in an edit control.
    editorUndoText_ = editorText_;
    editorTyping_ = false;
}

void StringGrid::storeEditorText() {
    if (contains(editorCol_, editorRow_)) {
        if ((*cells_)[index(editorCol_, editorRow_)].text != editorText_) {
            ownCells()[index(editorCol_, editorRow_)].text = editorText_;
            cellChanged(editorCol_, editorRow_);
        }
    }
    if (onSetEditText)
        onSetEditText(editorCol_, editorRow_, editorText_);
}

bool StringGrid::editorTextChanged(const UString& text) {
    if (!editorOpen_ || editsRefused())
        return false;
    if (text == editorText_)
        return true;
    // The edit control's undo is one step back to where the typing began, however much was typed since.
    if (!editorTyping_)
        editorUndoText_ = editorText_;
    editorTyping_ = true;
    editorText_ = text;
    storeEditorText();
    changed();
    return true;
}

bool StringGrid::undoEditor() {
    if (!editorCreated_)
        return false;
    if (!editorOpen_ || editsRefused() || editorUndoText_ == editorText_)
        return true;
    std::swap(editorText_, editorUndoText_);
    // Typing after an undo begins a new step, which undoes back to the restored text.
    editorTyping_ = false;
    storeEditorText();
    changed();
    return true;
}

char16_t StringGrid::keyPress(char16_t key, ShiftState shift) {
    if (onKeyPress)
        onKeyPress(key, shift);
    if (key == u'\r') {
        if (editorOpen_)
            hideEditor();
        else
            showEditor();
        return 0;
    }
    // DEL and the C1 controls come with keys such as Delete on some platforms; they are keys, never text.
    const bool control = key < u' ' || (key >= kDel && key <= kLastC1Control);
    const bool typed = !control || key == u'\b';
    if (!typed)
        return key;
    if (editorOpen_)
        return editsRefused() ? 0 : key;
    // Typing on a closed cell opens the editor with all its text selected, so the character replaces it. The
    // views see the result only: an editor that has already taken the character.
    struct HeldRepaint {
        StringGrid& grid;
        explicit HeldRepaint(StringGrid& g) : grid(g) { grid.beginUpdate(); }
        ~HeldRepaint() { grid.endUpdate(); }
    } held(*this);
    showEditor();
    if (editorOpen_) {
        editorTextChanged(key == u'\b' ? UString() : UString(1, key));
        // Also when the character is the cell's whole text: the editor holds typed text now, caret at its end.
        editorTyping_ = true;
    }
    return 0;
}

bool StringGrid::moveByKey(std::uint16_t keyCode, ShiftState shift, int& col, int& row) const {
    const int lastCol = colCount_ - 1;
    const int lastRow = rowCount_ - 1;
    auto rowStep = [&](int delta) { row = std::clamp(row + delta, fixedRows_, std::max(fixedRows_, lastRow)); };
    auto colStep = [&](int delta) { col = std::clamp(col + delta, fixedCols_, std::max(fixedCols_, lastCol)); };
    switch (keyCode) {
    case vk::Up:
        rowStep(-1);
        return true;
    case vk::Down:
        rowStep(1);
        return true;
    case vk::Left:
        colStep(-1);
        return true;
    case vk::Right:
        colStep(1);
        return true;
    case vk::PageUp:
        rowStep(-visibleRows_);
        return true;
    case vk::PageDown:
        rowStep(visibleRows_);
        return true;
    case vk::Home:
        col = fixedCols_;
        if (shift.Ctrl)
            row = fixedRows_;
        return true;
    case vk::End:
        col = lastCol;
        if (shift.Ctrl)
            row = lastRow;
        return true;
    case vk::Tab:
        // Tab walks the rows and wraps at the ends of the table; Ctrl+Tab is the way out of the grid to the
        // window's other controls, which Tab alone cannot be here.
        if (shift.Ctrl)
            return false;
        if (shift.Shift) {
            if (col > fixedCols_) {
                --col;
            } else {
                col = lastCol;
                row = row > fixedRows_ ? row - 1 : lastRow;
            }
        } else if (col < lastCol) {
            ++col;
        } else {
            col = fixedCols_;
            row = row < lastRow ? row + 1 : fixedRows_;
        }
        return true;
    default:
        return false;
    }
}

bool StringGrid::keyDown(std::uint16_t keyCode, ShiftState shift, bool repeated) {
    if (onKeyDown && !repeated && !editsRefused()) {
        onKeyDown(keyCode, shift);
        if (keyCode == 0)
            return true;
    }
    if (keyCode == vk::F2) {
        showEditor();
        return true;
    }
    const bool caretKey = keyCode == vk::Left || keyCode == vk::Right || keyCode == vk::Home || keyCode == vk::End;
    if (editorOpen_ && caretKey && !shift.Ctrl)
        return false;
    int col = col_;
    int row = row_;
    // A field is left by its far edge: moving on from its top-left cell would land in the field again.
    if (const MergedRegion* region = regionAt(col, row)) {
        const bool back = shift.Shift && keyCode == vk::Tab;
        if (keyCode == vk::Right || (keyCode == vk::Tab && !back))
            col = region->cells.Right;
        else if (keyCode == vk::Down || keyCode == vk::PageDown)
            row = region->cells.Bottom;
    }
    if (!moveByKey(keyCode, shift, col, row))
        return false;
    // Tab walks the cells in reading order and passes those of a field but its top-left one: stopping on them
    // would put the cursor back on the field, and a field in the last rows would keep the walk from wrapping.
    if (keyCode == vk::Tab) {
        for (long left = static_cast<long>(colCount_) * rowCount_; left > 0 && !isCursorCell(col, row); --left)
            moveByKey(keyCode, shift, col, row);
    }
    // Shift with a navigation key extends the selection as in a spreadsheet; Shift+Tab only walks back.
    moveCurrent(col, row, shift.Shift && keyCode != vk::Tab);
    return true;
}

void StringGrid::keyUp(std::uint16_t keyCode, ShiftState shift) {
    if (onKeyUp && !editsRefused())
        onKeyUp(keyCode, shift);
}

void StringGrid::mouseDown(MouseButton button, ShiftState shift, int col, int row) {
    pressCol_ = -1;
    pressRow_ = -1;
    if (button == MouseButton::Left && contains(col, row)) {
        pressCol_ = col;
        pressRow_ = row;
        if (!isFixed(col, row)) {
            int start = col;
            int startRow = row;
            toRegionStart(start, startRow);
            if (start == col_ && startRow == row_) {
                showEditor();
                if (onClick)
                    onClick();
            } else {
                moveCurrent(col, row);
            }
        }
    }
    if (onMouseDown)
        onMouseDown(button, shift, col, row);
}

void StringGrid::mouseMove(ShiftState shift, int col, int row) {
    if (onMouseMove)
        onMouseMove(shift, col, row);
}

void StringGrid::mouseUp(MouseButton button, ShiftState shift, int col, int row) {
    const bool fixedClick =
        button == MouseButton::Left && col == pressCol_ && row == pressRow_ && contains(col, row) && isFixed(col, row);
    pressCol_ = -1;
    pressRow_ = -1;
    if (fixedClick && onFixedCellClick)
        onFixedCellClick(col, row);
    if (onMouseUp)
        onMouseUp(button, shift, col, row);
}

void StringGrid::compositionStarted() {
    showEditor();
}

void StringGrid::doubleClick() {
    if (onDblClick)
        onDblClick();
}

std::optional<CellOverpaint> StringGrid::drawCell(int col, int row, const PixelRect& rect, DrawState state) {
    if (!onDrawCell)
        return std::nullopt;
    return onDrawCell(col, row, rect, state);
}

// Data cells the user froze in place are still written by the update, so they show what it would do with them;
// only the header row and column have nothing to write.
CellPending StringGrid::cellPending(int col, int row) const {
    if (!onCellPending || !contains(col, row) || col == 0 || row == 0)
        return {};
    return onCellPending(col, row);
}

UString StringGrid::cellTip(int col, int row) const {
    if (!contains(col, row))
        return {};
    editCellOf(col, row);
    const UString reason = cellPending(col, row).reason;
    const UString& note = cellNote(col, row);
    if (reason.empty() || note.empty())
        return reason.empty() ? note : reason;
    return reason + u"\n" + note;
}

} // namespace qv
