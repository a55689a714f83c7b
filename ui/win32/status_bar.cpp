#include "ui/win32/status_bar.h"

#include "ui/win32/control_binding.h"
#include "ui/win32/wide_text.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

namespace qv::win32 {

namespace {
constexpr int kPanels = 4;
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

// The panel's text width in the bar's font, with room for the panel's borders and the text's margins.
int neededWidth(HWND bar, const UString& text, DpiScale scale) {
    if (text.empty())
        return 0;
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, wide(text), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    int borders[3]{};
    SendMessageW(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    return size.cx + 2 * borders[2] + scale.px(8);
}

void layOutStatusPanels(HWND bar, DpiScale scale, const StatusBarModel& model) {
    constexpr int kDesigned[kPanels] = {120, 120, 250, 130};
    const UString texts[kPanels] = {model.panel(0), model.panel(1), kStatusHint, model.panel(3)};
    int edges[kPanels]{};
    int right = 0;
    for (int i = 0; i < kPanels; ++i) {
        right += std::max(scale.px(kDesigned[i]), neededWidth(bar, texts[i], scale));
        edges[i] = right;
    }
    int current[kPanels]{};
    // Only a change of the edges lays the bar out anew: the texts change with every cell the update writes.
    if (SendMessageW(bar, SB_GETPARTS, kPanels, reinterpret_cast<LPARAM>(current)) == kPanels &&
        std::equal(std::begin(edges), std::end(edges), std::begin(current)))
        return;
    SendMessageW(bar, SB_SETPARTS, kPanels, reinterpret_cast<LPARAM>(edges));
    SendMessageW(bar, WM_SIZE, 0, 0);
    // The hint is part of the design, not of the status the form reports; new parts come without texts.
    setPanel(bar, 2, centred(kStatusHint));
}

void bindStatusBar(HWND bar, StatusBarModel& model, std::function<DpiScale()> scale) {
    mirror(bar, model, [&model, scale = std::move(scale)](HWND b) {
        layOutStatusPanels(b, scale(), model);
        setPanel(b, 0, model.panel(0));
        setPanel(b, 1, centred(model.panel(1)));
        setPanel(b, 3, centred(model.panel(3)));
    });
}

int statusBarHeight(HWND bar) {
    RECT r{};
    GetWindowRect(bar, &r);
    return r.bottom - r.top;
}

} // namespace qv::win32
