#include "ui/win32/status_bar.h"

#include "ui/win32/control_binding.h"
#include "ui/win32/wide_text.h"

#include <commctrl.h>

namespace qv::win32 {

namespace {
// A leading tab centres a status panel's text.
UString centred(const UString& text) {
    return u"\t" + text;
}

void setPanel(HWND bar, int index, const UString& text) {
    SendMessageW(bar, SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide(text)));
}
} // namespace

HWND createStatusBar(HWND parent, int id, HFONT font) {
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(bar, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return bar;
}

void layOutStatusPanels(HWND bar, DpiScale scale) {
    const int edges[] = {scale.px(120), scale.px(240), scale.px(490)};
    SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    SendMessageW(bar, WM_SIZE, 0, 0);
}

void bindStatusBar(HWND bar, StatusBarModel& model) {
    setPanel(bar, 2, centred(kStatusHint));
    mirror(bar, model, [&model](HWND b) {
        setPanel(b, 0, model.panel(0));
        setPanel(b, 1, centred(model.panel(1)));
    });
}

int statusBarHeight(HWND bar) {
    RECT r{};
    GetWindowRect(bar, &r);
    return r.bottom - r.top;
}

} // namespace qv::win32
