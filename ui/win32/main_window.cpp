#include "ui/win32/main_window.h"

#include "app/zarn_vnt_form.h"
#include "ui/win32/status_bar.h"
#include "ui/win32/wide_text.h"

#include <algorithm>

#include <commctrl.h>

#include <string_view>

namespace qv::win32 {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr int kStripTop = 3;
constexpr int kStripHeight = 32;

RECT strip(int left, int width) {
    return {left, kStripTop, left + width, kStripTop + kStripHeight};
}

RECT at(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

SIZE outerSize(DpiScale scale) {
    RECT r{0, 0, scale.px(MainWindow::kClientSize.cx), scale.px(MainWindow::kClientSize.cy)};
    AdjustWindowRectExForDpi(&r, kStyle, FALSE, 0, static_cast<UINT>(scale.dpi()));
    return {r.right - r.left, r.bottom - r.top};
}

// A speed button never keeps the keyboard focus: the control that had it gets it back at once.
LRESULT CALLBACK focusless(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_SETFOCUS && wParam != 0 && IsWindow(reinterpret_cast<HWND>(wParam))) {
        SetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

bool isPlainTab(LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    return message && message->message == WM_KEYDOWN && message->wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0;
}

// A multi-line edit takes every key, Tab too; in the log a plain Tab goes on to the next control.
LRESULT CALLBACK tabMovesOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_GETDLGCODE && isPlainTab(lParam))
        return DefSubclassProc(window, message, wParam, lParam) & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

bool routeDialogKeys(MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || !message.hwnd)
        return false;
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    wchar_t className[32]{};
    GetClassNameW(root, className, 32);
    return std::wstring_view(className) == MainWindow::kClassName && IsDialogMessageW(root, &message);
}

MainWindow::MainWindow(TzarnVNTForm& form)
    : form_(form), fonts_(std::make_unique<FontSet>(DpiScale::of(nullptr))), commands_(form), popup_(form) {
    registerClass(kClassName, 0, GetSysColorBrush(COLOR_BTNFACE),
                  LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));
    const SIZE outer = outerSize(fonts_->scale());
    create(kClassName, wide(form.Window.Caption()), kStyle, 0, {CW_USEDEFAULT, 0, CW_USEDEFAULT + outer.cx, outer.cy},
           nullptr);
    // The window was made at the system resolution; its monitor may have another.
    if (const DpiScale own = DpiScale::of(handle()); own.dpi() != fonts_->scale().dpi()) {
        fonts_ = std::make_unique<FontSet>(own);
        const SIZE size = outerSize(own);
        SetWindowPos(handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The form places the window by its outer size, which depends on the system's frame: the design's size at 96
    // dots per inch as this system makes it.
    {
        RECT outer{};
        GetWindowRect(handle(), &outer);
        const DpiScale scale = fonts_->scale();
        form.Window.setBounds(outer.left, outer.top, scale.designed(outer.right - outer.left),
                              scale.designed(outer.bottom - outer.top));
    }
    buildTopStrip();
    buildFixedCountsPanel();
    buildOptionsPanel();
    buildLowerPart();
    fitStrip();
    layOut();
    showWindowModel();
    form.Window.observe([this] {
        if (handle())
            showWindowModel();
    });
}

HWND MainWindow::add(const wchar_t* className, DWORD style, DWORD exStyle, const RECT& designed, ControlId id,
                     Anchor anchor) {
    HWND control = createControl(handle(), className, style, exStyle, designed, id, fonts_->scale(), fonts_->window());
    placed_.push_back({control, designed, anchor});
    return control;
}

void MainWindow::buildTopStrip() {
    // After either command the user goes on in the grid.
    HWND acquire = add(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, strip(5, 65), kButton1);
    commands_.bindButton(acquire, form_.Button1, [this] {
        form_.Button1Click();
        focusGrid();
    });
    HWND update = add(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, strip(71, 99), kButton2);
    commands_.bindButton(update, form_.Button2, [this] {
        form_.Button2Click();
        focusGrid();
    });
    HWND undo = add(L"BUTTON", BS_PUSHBUTTON, 0, strip(587, 38), kSpeedButton1);
    SetWindowSubclass(undo, focusless, 1, 0);
    commands_.bindButton(undo, form_.SpeedButton1, [this] { form_.SpeedButton1Click(); });
}

void MainWindow::buildFixedCountsPanel() {
    struct Pair {
        EditModel& edit;
        UpDownModel& upDown;
        ControlId editId;
        ControlId upDownId;
        DWORD orientation;
        int left;
        int arrowsWidth;
    };
    const Pair pairs[] = {
        {form_.Edit3, form_.UpDown2, kEdit3, kUpDown2, UDS_HORZ, 177, 18},
        {form_.Edit2, form_.UpDown1, kEdit2, kUpDown1, 0, 240, 16},
    };
    for (const Pair& pair : pairs) {
        HWND edit = add(L"EDIT", ES_CENTER | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, at(pair.left, 8, 34, 22),
                        pair.editId);
        closeInputMethodOnFocus(edit);
        commands_.bindEdit(edit, pair.edit);
        HWND arrows = add(UPDOWN_CLASSW, pair.orientation | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0,
                          at(pair.left + 34, 8, pair.arrowsWidth, 22), pair.upDownId);
        bindUpDown(arrows, pair.upDown);
    }
    // Made after what it holds, so that it lies beneath it.
    add(L"STATIC", SS_SUNKEN | WS_CLIPSIBLINGS, 0, strip(171, 131), kPanel2);
}

void MainWindow::buildOptionsPanel() {
    struct Box {
        CheckBoxModel& model;
        ControlId id;
        int left;
        int width;
    };
    const Box boxes[] = {
        {form_.CheckBox2, kCheckBox2, 309, 74},
        {form_.CheckBox3, kCheckBox3, 385, 74},
        {form_.CheckBox4, kCheckBox4, 461, 56},
    };
    for (const Box& box : boxes)
        commands_.bindCheckBox(add(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, at(box.left, 11, box.width, 17), box.id),
                               box.model);
    HWND label = add(L"STATIC", SS_LEFT, 0, at(517, 11, 28, 17), kLabel1);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->toleranceLabel()), FALSE);
    bindLabel(label, form_.Label1);
    HWND tolerance = add(L"EDIT", ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, at(545, 8, 32, 22), kEdit1);
    closeInputMethodOnFocus(tolerance);
    commands_.bindEdit(tolerance, form_.Edit1);
    add(L"STATIC", SS_SUNKEN | WS_CLIPSIBLINGS, 0, strip(303, 278), kPanel1);
}

void MainWindow::buildLowerPart() {
    const RECT gridPlace = at(8, 41, 619, 215);
    grid_ = std::make_unique<GridWindow>(
        handle(), kStringGrid1, gridPlace, form_.StringGrid1,
        [this](const std::function<void()>& handler) { form_.dispatchInput(handler); }, *fonts_);
    placed_.push_back({grid_->handle(), gridPlace, Anchor::AllSides});

    HWND memo = add(L"EDIT",
                    ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL | WS_TABSTOP,
                    WS_EX_CLIENTEDGE, at(0, 259, 635, 61), kMemo1, Anchor::LeftRightBottom);
    closeInputMethodOnFocus(memo);
    SetWindowSubclass(memo, tabMovesOn, 1, 0);
    memo_ = std::make_unique<MemoView>(memo, form_.Memo1);

    HWND progress = add(PROGRESS_CLASSW, 0, 0, at(0, 319, 635, 12), kProgressBar1, Anchor::LeftRightBottom);
    bindProgressBar(progress, form_.ProgressBar1);

    statusBar_ = createStatusBar(handle(), kStatusBar1, fonts_->window());
    bindStatusBar(statusBar_, form_.StatusBar1, [this] { return fonts_->scale(); });
}

int MainWindow::captionOverflow(const Placed& p) const {
    const int id = GetDlgCtrlID(p.control);
    const bool button = id == kButton1 || id == kButton2 || id == kSpeedButton1;
    const bool checkBox = id == kCheckBox2 || id == kCheckBox3 || id == kCheckBox4;
    if (!button && !checkBox && id != kLabel1)
        return 0;
    const UString caption = windowText(p.control);
    HDC dc = GetDC(p.control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(p.control, WM_GETFONT, 0, 0)));
    SIZE text{};
    GetTextExtentPoint32W(dc, wide(caption), static_cast<int>(caption.size()), &text);
    SelectObject(dc, old);
    ReleaseDC(p.control, dc);
    const DpiScale scale = fonts_->scale();
    // What a button's edges and a check box's box and gap take besides the caption.
    const int chrome = button     ? scale.px(10)
                       : checkBox ? static_cast<int>(GetSystemMetricsForDpi(SM_CXMENUCHECK, scale.dpi())) + scale.px(6)
                                  : 0;
    const RECT designed = scale.px(p.designed);
    return std::max(0, static_cast<int>(text.cx) + chrome - static_cast<int>(designed.right - designed.left));
}

std::vector<int> MainWindow::stripShifts(std::vector<int>& widening) const {
    // A caption wider than its designed place (another font than the design's, or a coarser resolution) widens
    // its control; what stands right of it in the upper strip moves along, and a panel widens with what it holds.
    const std::size_t n = placed_.size();
    std::vector<int> overflow(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        if (placed_[i].anchor == Anchor::TopLeft)
            overflow[i] = captionOverflow(placed_[i]);
    std::vector<int> shifts(n, 0);
    widening = overflow;
    for (std::size_t i = 0; i < n; ++i) {
        if (placed_[i].anchor != Anchor::TopLeft)
            continue;
        const RECT& d = placed_[i].designed;
        for (std::size_t j = 0; j < n; ++j) {
            const RECT& other = placed_[j].designed;
            if (overflow[j] == 0 || j == i)
                continue;
            if (other.right <= d.left)
                shifts[i] += overflow[j];
            else if (other.left >= d.left && other.right <= d.right)
                widening[i] += overflow[j];
        }
    }
    return shifts;
}

int MainWindow::stripOverflow() const {
    std::vector<int> widening;
    const std::vector<int> shifts = stripShifts(widening);
    const DpiScale scale = fonts_->scale();
    int overflow = 0;
    for (std::size_t i = 0; i < placed_.size(); ++i)
        if (placed_[i].anchor == Anchor::TopLeft)
            overflow = std::max(overflow, scale.px(placed_[i].designed.right) + shifts[i] + widening[i] -
                                              scale.px(kClientSize.cx - kStripMargin));
    return overflow;
}

void MainWindow::fitStrip() {
    const int overflow = stripOverflow();
    RECT client{};
    GetClientRect(handle(), &client);
    const int needed = fonts_->scale().px(kClientSize.cx) + overflow;
    if (overflow <= 0 || client.right >= needed)
        return;
    RECT outer{};
    GetWindowRect(handle(), &outer);
    SetWindowPos(handle(), nullptr, 0, 0, outer.right - outer.left + needed - client.right, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::layOut() {
    RECT client{};
    GetClientRect(handle(), &client);
    const DpiScale scale = fonts_->scale();
    const int dw = client.right - scale.px(kClientSize.cx);
    const int dh = client.bottom - scale.px(kClientSize.cy);
    std::vector<int> widening;
    const std::vector<int> shifts = stripShifts(widening);
    HDWP positions = BeginDeferWindowPos(static_cast<int>(placed_.size()));
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        const Placed& p = placed_[i];
        RECT r = scale.px(p.designed);
        switch (p.anchor) {
        case Anchor::TopLeft:
            r.left += shifts[i];
            r.right += shifts[i] + widening[i];
            break;
        case Anchor::AllSides:
            r.right += dw;
            r.bottom += dh;
            break;
        case Anchor::LeftRightBottom:
            r.top += dh;
            r.bottom += dh;
            r.right += dw;
            break;
        case Anchor::Bottom:
            break;
        }
        positions = DeferWindowPos(positions, p.control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EndDeferWindowPos(positions);
    SendMessageW(statusBar_, WM_SIZE, 0, 0);
}

void MainWindow::applyFonts() {
    for (const Placed& p : placed_) {
        const HFONT font = GetDlgCtrlID(p.control) == kLabel1 ? fonts_->toleranceLabel() : fonts_->window();
        SendMessageW(p.control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    SendMessageW(statusBar_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->window()), TRUE);
    layOutStatusPanels(statusBar_, fonts_->scale(), form_.StatusBar1);
    grid_->setFonts(*fonts_);
}

void MainWindow::changeResolution(int dpi, const RECT& suggested) {
    auto fonts = std::make_unique<FontSet>(DpiScale(dpi));
    std::swap(fonts_, fonts);
    applyFonts();
    // The old fonts go only now that no control uses them.
    fonts.reset();
    SetWindowPos(handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    fitStrip();
    layOut();
}

int MainWindow::minimumWidth() const {
    return outerSize(fonts_->scale()).cx + std::max(0, stripOverflow());
}

RECT MainWindow::normalBounds() const {
    // A maximised or minimised window keeps the place it comes back to in its placement.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(handle(), &placement);
    return placement.rcNormalPosition;
}

void MainWindow::showWindowModel() {
    if (showingModel_)
        return;
    showingModel_ = true;
    WindowModel& model = form_.Window;
    if (windowText(handle()) != model.Caption())
        SetWindowTextW(handle(), wide(model.Caption()));
    // The form keeps the size at the design's 96 dots per inch; the window has it at its own resolution, and no
    // less than the upper strip needs.
    const DpiScale scale = fonts_->scale();
    const RECT now = normalBounds();
    // A size that rounds to the kept one is the kept one: scaling it back and forth must not change it.
    const auto pixels = [scale](int designed, LONG current) {
        return scale.designed(current) == designed ? current : scale.px(designed);
    };
    const RECT wanted{model.Left(), model.Top(),
                      model.Left() + std::max<LONG>(pixels(model.Width(), now.right - now.left), minimumWidth()),
                      model.Top() + pixels(model.Height(), now.bottom - now.top)};
    const RECT placed = onWorkArea(wanted);
    if (!EqualRect(&now, &placed)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(handle(), &placement);
        placement.rcNormalPosition = placed;
        // Hidden until the program shows it; the state it opens in is the one it was closed in.
        if (!IsWindowVisible(handle()))
            placement.showCmd = SW_HIDE;
        SetWindowPlacement(handle(), &placement);
    }
    // Where the window had to be moved onto a screen, the form keeps the place it really has.
    if (placed.left != model.Left() || placed.top != model.Top())
        model.setBounds(placed.left, placed.top, model.Width(), model.Height());
    showingModel_ = false;
}

RECT MainWindow::onWorkArea(const RECT& wanted) const {
    // A position kept from a monitor that is gone, or a window larger than the monitor at its resolution, would
    // leave the window or its close box where no one sees it.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const LONG width = std::min(wanted.right - wanted.left, work.right - work.left);
    const LONG height = std::min(wanted.bottom - wanted.top, work.bottom - work.top);
    const LONG left = std::clamp(wanted.left, work.left, work.right - width);
    const LONG top = std::clamp(wanted.top, work.top, work.bottom - height);
    return {left, top, left + width, top + height};
}

void MainWindow::windowMoved() {
    // A minimised window is parked far off the screen; the place worth keeping is the one it comes back to.
    if (showingModel_ || IsIconic(handle()) || !IsWindowVisible(handle()))
        return;
    const bool maximized = IsZoomed(handle()) != FALSE;
    const RECT r = normalBounds();
    const DpiScale scale = fonts_->scale();
    const int width = scale.designed(r.right - r.left);
    const int height = scale.designed(r.bottom - r.top);
    WindowModel& model = form_.Window;
    if (r.left != model.Left() || r.top != model.Top() || width != model.Width() || height != model.Height() ||
        maximized != model.Maximized())
        form_.dispatchInput([&model, r, width, height, maximized] {
            model.setBounds(r.left, r.top, width, height);
            model.setMaximized(maximized);
        });
}

void MainWindow::restoreFocus() {
    HWND target = lastFocus_;
    if (!target || !IsChild(handle(), target) || !IsWindowVisible(target) || !IsWindowEnabled(target))
        target = grid_->handle();
    SetFocus(target);
}

void MainWindow::focusGrid() {
    lastFocus_ = grid_->handle();
    if (GetActiveWindow() == handle())
        SetFocus(grid_->handle());
}

bool MainWindow::notify(const NMHDR& header) {
    if (header.code != UDN_DELTAPOS || (header.idFrom != kUpDown1 && header.idFrom != kUpDown2))
        return false;
    UpDownModel& model = header.idFrom == kUpDown1 ? form_.UpDown1 : form_.UpDown2;
    const int delta = reinterpret_cast<const NMUPDOWN&>(header).iDelta;
    form_.dispatch([&model, delta] { model.stepBy(delta > 0 ? 1 : -1); });
    return true;
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0 && popup_.choose(LOWORD(wParam)))
            return 0;
        if (commands_.route(wParam, lParam))
            return 0;
        break;
    case WM_NOTIFY:
        // The arrows move the model, which moves the control; the control's own step is refused.
        if (notify(*reinterpret_cast<const NMHDR*>(lParam)))
            return TRUE;
        break;
    case WM_CONTEXTMENU:
        if (grid_ && reinterpret_cast<HWND>(wParam) == grid_->handle()) {
            POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            // From the keyboard: at the current cell.
            if (lParam == -1) {
                const auto cell = grid_->cellRect(form_.StringGrid1.Col(), form_.StringGrid1.Row());
                point = grid_->clientToScreen(cell ? POINT{cell->left, cell->bottom} : POINT{0, 0});
            }
            popup_.track(handle(), point);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // The window keeps the control the user was in while another window is active, as a dialog does.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = GetFocus(); focus && IsChild(handle(), focus))
                lastFocus_ = focus;
            return 0;
        }
        if (!HIWORD(wParam))
            restoreFocus();
        return 0;
    case WM_SETFOCUS:
        // A window restored from its icon gets the focus itself; the control the user was in takes it.
        restoreFocus();
        return 0;
    case WM_SIZE:
        layOut();
        windowMoved();
        return 0;
    case WM_MOVE:
        windowMoved();
        return 0;
    case WM_DPICHANGED:
        changeResolution(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CLOSE: {
        // Closing is allowed unless the handler says otherwise, and a handler that fails does not keep the
        // window open.
        bool canClose = true;
        form_.dispatchInput([this, &canClose] { form_.FormCloseQuery(canClose); });
        if (canClose)
            DestroyWindow(handle());
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return NativeWindow::handleMessage(message, wParam, lParam);
}

} // namespace qv::win32
