// Copy, cut, paste and delete on the selected range, select all, and the keys that walk the history.
#include "app/zarn_vnt_form.h"

#include "grid/range_text.h"

namespace qv {

namespace {
constexpr int kClipboardTries = 10;
constexpr int kClipboardRetryMs = 250;
} // namespace

void TzarnVNTForm::RangeKeyUp(StringGrid& grid, StringGrid& snapshot, std::uint16_t& key, ShiftState) {
    // In an open editor Delete is the editor's: it has deleted forward on the press, and clearing the cell
    // as well would take that text past the editor's undo.
    if (key == vk::Delete && !grid.EditorMode()) {
        Memo1.append(u"[DELETE]");
        ClearSelection(grid, snapshot);
        key = 0;
    }
}

void TzarnVNTForm::RangeKeyDown(StringGrid& grid, StringGrid& snapshot, std::uint16_t& key, ShiftState shift) {
    if (!shift.Ctrl)
        return;
    // Every shortcut is consumed: an open editor would otherwise act on the key as well, and its own cut or
    // paste would change the cell before the range operation reads it.
    switch (key) {
    case vk::letter('X'):
        CopySelection(grid);
        Memo1.append(u"[Ctrl]+[X]");
        ClearSelection(grid, snapshot);
        key = 0;
        break;
    case vk::letter('C'):
        CopySelection(grid);
        Memo1.append(u"[Ctrl]+[C]");
        key = 0;
        break;
    case vk::letter('V'):
        Memo1.append(u"[Ctrl]+[V]");
        // One cell's text goes into an open editor at its caret, as in any edit field, and the typed text stays;
        // the editor pastes it itself, so the key is left to it.
        if (grid.EditorMode() && IsOneCellText(services_.platform.ClipboardText()))
            break;
        PasteClipboard(grid, snapshot);
        key = 0;
        break;
    case vk::letter('Z'):
        if (shift.Shift) {
            Memo1.append(u"[Ctrl]+[Shift]+[Z]");
            RedoChange();
        } else {
            Memo1.append(u"[Ctrl]+[Z]");
            UndoChange();
        }
        key = 0;
        break;
    case vk::letter('Y'):
        Memo1.append(u"[Ctrl]+[Y]");
        RedoChange();
        key = 0;
        break;
    case vk::letter('A'):
        Memo1.append(u"[Ctrl]+[A]");
        grid.setSelection(DataRange(grid));
        key = 0;
        break;
    default:
        break;
    }
}

bool TzarnVNTForm::SetClipboardText(const UString& text, int tries) {
    Platform& platform = services_.platform;
    while (tries > 0) {
        try {
            platform.SetClipboardText(text);
            return true;
        } catch (const ClipboardBusy&) {
            --tries;
            platform.Sleep(kClipboardRetryMs);
        }
    }
    return false;
}

// The log keeps what it listed (the texts the grid left out, above all): the copied text is added below it as one
// entry, its first line marked and the others indented under it.
void TzarnVNTForm::logCopiedText(const UString& text) {
    UString line;
    bool first = true;
    const auto flush = [&] {
        Memo1.append((first ? u"[コピー] " : u"        ") + line);
        first = false;
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        if (text[i] == u'\n')
            flush();
        else
            line.push_back(text[i]);
    }
    if (!line.empty() || first)
        flush();
}

void TzarnVNTForm::CopySelection(StringGrid& grid) {
    const UString text = RangeText(grid, grid.Selection());
    if (SetClipboardText(text, kClipboardTries))
        logCopiedText(text);
    else
        services_.platform.ShowMessage(u"クリップボードへのコピーに失敗しました．");
}

void TzarnVNTForm::ClearSelection(StringGrid& grid, StringGrid& snapshot) {
    recordTyping();
    UndoRect = grid.Selection();
    CopyGrid(grid, snapshot);
    ClearRange(grid, UndoRect);
    recordSinceSnapshot(UndoRect);
}

void TzarnVNTForm::PasteClipboard(StringGrid& grid, StringGrid& snapshot) {
    recordTyping();
    const GridRect range = grid.Selection();
    UndoRect = range;
    CopyGrid(grid, snapshot);
    // A spreadsheet's HTML table holds its cells as they are; the plain text beside it writes a cell's line
    // breaks and tabs unquoted, which would split the cell.
    Platform& platform = services_.platform;
    const std::optional<std::vector<ClipboardLine>> table = platform.ClipboardTable();
    const int dropped = table ? PasteLines(grid, range, *table) : PasteText(grid, range, platform.ClipboardText());
    // Cells that fall beyond the grid's last column or row cannot be written; the user is told how many.
    if (dropped > 0)
        Memo1.append(u"グリッドの外のため貼り付けなかったセル = " + decimal(dropped));
    recordSinceSnapshot(range);
}

void TzarnVNTForm::N1Click() {
    CopySelection(StringGrid1);
    ClearSelection(StringGrid1, StringGrid2);
}

void TzarnVNTForm::N2Click() {
    CopySelection(StringGrid1);
}

void TzarnVNTForm::N3Click() {
    PasteClipboard(StringGrid1, StringGrid2);
}

void TzarnVNTForm::UNDO1Click() {
    UndoChange();
}

} // namespace qv
