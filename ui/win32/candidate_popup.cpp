/*
 * Shows the candidate list of a form in a native pop-up and keeps list box and model in step both
 * ways. Model changes reach the list box through an observer and showItems; selections, double
 * clicks and keys travel back through the owner's dispatch to the form. Closing is decided by the
 * form's modal result: the message handlers set it or let the form do so, and showModal returns
 * what runModal makes of it.
 */
#include "ui/win32/candidate_popup.h"

#include "app/zarn_vnt_form.h"
#include "ui/win32/keyboard_state.h"
#include "ui/win32/modal_loop.h"
#include "ui/win32/wide_text.h"

#include <commctrl.h>

namespace qv::win32 {

namespace {
// Exactly these styles, in place of a form's usual ones.
constexpr DWORD kStyle = WS_POPUP | WS_BORDER | WS_THICKFRAME;
constexpr int kItemHeight = 15;
} // namespace

// The form's width and height are overwritten with their scaled values here, so a second popup
// built on the same form would scale them once more.
CandidatePopup::CandidatePopup(TInputListForm& form, TzarnVNTForm& owner, HWND ownerWindow, DpiScale scale)
    : form_(form), owner_(owner), ownerWindow_(ownerWindow), fonts_(scale) {
    registerClass(kClassName, CS_DROPSHADOW, GetSysColorBrush(COLOR_BTNFACE));
    // The form keeps the outer size in screen pixels, where the popup's place is reckoned.
    form.Window.setBounds(form.Window.Left(), form.Window.Top(), scale.px(form.Window.Width()),
                          scale.px(form.Window.Height()));
    create(kClassName, wide(form.Window.Caption()), kStyle, WS_EX_TOPMOST,
           {0, 0, form.Window.Width(), form.Window.Height()}, ownerWindow);
    RECT client{};
    GetClientRect(handle(), &client);
    // The list box has no sorting style, so its rows keep the model's order and a row number can
    // serve as ItemIndex directly. LBS_NOINTEGRALHEIGHT lets it fill the client area even where
    // the last row is cut.
    list_ =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS, 0, 0,
                        client.right, client.bottom, handle(),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListBoxId)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.candidateList()), FALSE);
    SendMessageW(list_, LB_SETITEMHEIGHT, 0, scale.px(kItemHeight));
    // The list box has the focus and receives the keys itself, so the form can see them first only
    // through a subclass.
    SetWindowSubclass(list_, &CandidatePopup::listProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
    form.ListBox1.observe([this] {
        if (list_)
            showItems();
    });
}

// Refills the list box only when the items differ from those last shown, so a mere change of
// selection does not rebuild it. The selection is set every time, as a refill clears it; an
// ItemIndex of -1 selects nothing. LB_SETCURSEL sends no LBN_SELCHANGE, so this does not echo back
// into the model.
void CandidatePopup::showItems() {
    const ListBoxModel& model = form_.ListBox1;
    if (shown_ != model.Items()) {
        SendMessageW(list_, LB_RESETCONTENT, 0, 0);
        for (const UString& item : model.Items())
            SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item)));
        shown_ = model.Items();
    }
    SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(model.ItemIndex()), 0);
}

ModalResult CandidatePopup::showModal() {
    const WindowModel& window = form_.Window;
    showItems();
    // The bounds are already outer screen pixels and must not be scaled again.
    SetWindowPos(handle(), HWND_TOPMOST, window.Left(), window.Top(), window.Width(), window.Height(), SWP_NOACTIVATE);
    SetFocus(list_);
    const ModalResult result = runModal(handle(), ownerWindow_, form_);
    return result;
}

LRESULT CALLBACK CandidatePopup::listProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR self) {
    auto& popup = *reinterpret_cast<CandidatePopup*>(self);
    // Claims keys such as Enter, Tab and Escape, which dialog-style message handling would
    // otherwise take for itself.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS;
    if (message == WM_KEYDOWN) {
        std::uint16_t key = static_cast<std::uint16_t>(wParam);
        const ShiftState shift = keyboardShiftState();
        // The key is passed by reference: the form may set it to 0 to swallow it, or replace it
        // with another, which the list box then handles in its place.
        popup.owner_.dispatch([&popup, &key, shift] { popup.form_.ListBox1KeyDown(key, shift); });
        // Once the form has a result the popup is on its way out, so the list box gets no further
        // say in this key.
        if (popup.form_.modalResult() != ModalResult::None || key == 0)
            return 0;
        wParam = key;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CandidatePopup::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kListBoxId && HIWORD(wParam) == LBN_SELCHANGE) {
            const int index = static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0));
            if (form_.ListBox1.ItemIndex() != index)
                owner_.dispatch([this, index] { form_.ListBox1.setItemIndex(index); });
            return 0;
        }
        if (LOWORD(wParam) == kListBoxId && HIWORD(wParam) == LBN_DBLCLK) {
            owner_.dispatch([this] { form_.ListBox1DblClick(); });
            return 0;
        }
        break;
    // The first WM_SIZE can arrive while the window is being created, before the list box exists.
    // The model keeps the outer size, so the window rectangle is measured instead of using the
    // client size in lParam. Sizes seen before the popup is visible are not the user's and leave
    // the model alone.
    case WM_SIZE: {
        if (list_)
            MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        RECT outer{};
        GetWindowRect(handle(), &outer);
        WindowModel& window = form_.Window;
        // The user's size stays for the rest of the run.
        if (IsWindowVisible(handle()) &&
            (outer.right - outer.left != window.Width() || outer.bottom - outer.top != window.Height()))
            window.setBounds(window.Left(), window.Top(), outer.right - outer.left, outer.bottom - outer.top);
        return 0;
    }
    // A wParam of zero means that another application is taking over. The base class handles the
    // message first, and its answer is kept as the result.
    case WM_ACTIVATEAPP: {
        const LRESULT result = NativeWindow::handleMessage(message, wParam, lParam);
        if (!wParam && IsWindowVisible(handle())) {
            // The main window still draws its frame active; it is told otherwise before the popup closes.
            PostMessageW(ownerWindow_, WM_NCACTIVATE, FALSE, 0);
            owner_.dispatch([this] { form_.ApplicationDeactivated(); });
        }
        return result;
    }
    // Returning 0 keeps the default handling from destroying the window; closing only records
    // Cancel, and a result already set stands.
    case WM_CLOSE:
        if (form_.modalResult() == ModalResult::None)
            form_.setModalResult(ModalResult::Cancel);
        return 0;
    default:
        break;
    }
    return NativeWindow::handleMessage(message, wParam, lParam);
}

} // namespace qv::win32
