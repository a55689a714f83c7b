#include "ui/win32/main_window.h"

#include "app/zarn_vnt_form.h"
#include "ui/win32/status_bar.h"
#include "ui/win32/wide_text.h"

#include <commctrl.h>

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

} // namespace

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
    buildTopStrip();
    buildFixedCountsPanel();
    buildOptionsPanel();
    buildLowerPart();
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
    HWND acquire = add(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, strip(5, 65), kButton1);
    commands_.bindButton(acquire, form_.Button1, [this] { form_.Button1Click(); });
    HWND update = add(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, strip(71, 99), kButton2);
    commands_.bindButton(update, form_.Button2, [this] { form_.Button2Click(); });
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
        HWND edit = add(L"EDIT", ES_CENTER | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, at(pair.left, 8, 34, 22), pair.editId);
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

    HWND memo = add(L"EDIT", ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL,
                    WS_EX_CLIENTEDGE, at(0, 259, 635, 61), kMemo1, Anchor::LeftRightBottom);
    closeInputMethodOnFocus(memo);
    memo_ = std::make_unique<MemoView>(memo, form_.Memo1);

    HWND progress = add(PROGRESS_CLASSW, 0, 0, at(0, 319, 635, 12), kProgressBar1, Anchor::LeftRightBottom);
    bindProgressBar(progress, form_.ProgressBar1);

    statusBar_ = createStatusBar(handle(), kStatusBar1, fonts_->window());
    layOutStatusPanels(statusBar_, fonts_->scale());
    bindStatusBar(statusBar_, form_.StatusBar1);
}

void MainWindow::layOut() {
    RECT client{};
    GetClientRect(handle(), &client);
    const DpiScale scale = fonts_->scale();
    const int dw = client.right - scale.px(kClientSize.cx);
    const int dh = client.bottom - scale.px(kClientSize.cy);
    HDWP positions = BeginDeferWindowPos(static_cast<int>(placed_.size()));
    for (const Placed& p : placed_) {
        RECT r = scale.px(p.designed);
        switch (p.anchor) {
        case Anchor::TopLeft:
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
    layOutStatusPanels(statusBar_, fonts_->scale());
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
    layOut();
}

void MainWindow::showWindowModel() {
    showingModel_ = true;
    const WindowModel& model = form_.Window;
    if (windowText(handle()) != model.Caption())
        SetWindowTextW(handle(), wide(model.Caption()));
    RECT r{};
    GetWindowRect(handle(), &r);
    // The size stays this window's own: the outer size the form keeps is the design's at 96 dots per inch.
    if (r.left != model.Left() || r.top != model.Top())
        SetWindowPos(handle(), nullptr, model.Left(), model.Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    showingModel_ = false;
}

void MainWindow::windowMoved() {
    // A minimised window is parked far off the screen; the position worth keeping is the one it comes back to.
    if (showingModel_ || IsIconic(handle()))
        return;
    RECT r{};
    GetWindowRect(handle(), &r);
    WindowModel& model = form_.Window;
    if (r.left != model.Left() || r.top != model.Top())
        form_.dispatchInput([&model, r] { model.setBounds(r.left, r.top, model.Width(), model.Height()); });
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
    case WM_SIZE:
        layOut();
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
