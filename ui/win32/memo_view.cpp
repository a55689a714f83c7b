#include "ui/win32/memo_view.h"

#include "ui/win32/wide_text.h"

#include <algorithm>

namespace qv::win32 {

namespace {
const UString kLineBreak = u"\r\n";

UString joined(const std::vector<UString>& lines, std::size_t from) {
    UString text;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (i > 0)
            text += kLineBreak;
        text += lines[i];
    }
    return text;
}
} // namespace

MemoView::MemoView(HWND edit, MemoModel& model) : edit_(edit), model_(model) {
    // The log grows for the whole run; the edit's default limit of 32K characters would cut it off.
    SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    synchronise();
    model_.observe([this] {
        if (IsWindow(edit_))
            synchronise();
    });
}

void MemoView::synchronise() {
    const std::vector<UString>& lines = model_.Lines();
    const bool appended = lines.size() >= shown_.size() && std::equal(shown_.begin(), shown_.end(), lines.begin());
    if (appended && lines.size() > shown_.size()) {
        const int end = GetWindowTextLengthW(edit_);
        SendMessageW(edit_, EM_SETSEL, static_cast<WPARAM>(end), end);
        SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide(joined(lines, shown_.size()))));
    } else if (!appended) {
        SetWindowTextW(edit_, wide(joined(lines, 0)));
    }
    shown_ = lines;
    showCaret();
}

void MemoView::showCaret() {
    // Scrolled back, the caret sits at the very start; after an append, at the end of the newest line.
    if (model_.CaretLine() == 0 && model_.TopLine() == 0) {
        SendMessageW(edit_, EM_SETSEL, 0, 0);
        SendMessageW(edit_, WM_VSCROLL, SB_TOP, 0);
        SendMessageW(edit_, WM_HSCROLL, SB_LEFT, 0);
        return;
    }
    const auto lineStart = SendMessageW(edit_, EM_LINEINDEX, static_cast<WPARAM>(std::max(model_.CaretLine(), 0)), 0);
    const auto lineLength = SendMessageW(edit_, EM_LINELENGTH, static_cast<WPARAM>(lineStart), 0);
    const auto caret = static_cast<WPARAM>(lineStart + lineLength);
    SendMessageW(edit_, EM_SETSEL, caret, static_cast<LPARAM>(caret));
    SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
}

} // namespace qv::win32
