/*
 * Shows the replace form as a modal tool window. The constructor creates the controls once and
 * binds them to the form's models; showModal then centres the window and runs the modal loop until
 * the form has a result. Commands from the controls go through the router, while Escape and the
 * close box are handled here.
 */
#include "ui/win32/replace_dialog.h"

#include "app/zarn_vnt_form.h"
#include "ui/win32/modal_loop.h"
#include "ui/win32/wide_text.h"

namespace qv::win32 {

namespace {
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr SIZE kClientSize{203, 128};

// Turns a position and size into edges: at(74, 31, 121, 22) gives {74, 31, 195, 53}.
RECT at(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}
} // namespace

ReplaceDialog::ReplaceDialog(TnTextTikanForm& form, TzarnVNTForm& owner, HWND ownerWindow, DpiScale scale)
    : form_(form), ownerWindow_(ownerWindow), commands_(owner), fonts_(scale) {
    registerClass(kClassName, 0, GetSysColorBrush(COLOR_BTNFACE));
    RECT outer{0, 0, scale.px(kClientSize.cx), scale.px(kClientSize.cy)};
    // Grows the client area by caption and borders. This moves left and top below zero, so the
    // window's size is taken from the differences of the edges.
    AdjustWindowRectExForDpi(&outer, kStyle, FALSE, kExStyle, static_cast<UINT>(scale.dpi()));
    create(kClassName, wide(form.Window.Caption()), kStyle, kExStyle,
           {0, 0, outer.right - outer.left, outer.bottom - outer.top}, ownerWindow);

    auto add = [&](const wchar_t* className, DWORD style, DWORD exStyle, const RECT& designed, ControlId id,
                   HFONT font) {
        return createControl(handle(), className, style, exStyle, designed, id, scale, font);
    };
    // Made in the order the Tab key walks them.
    HWND edit1 =
        add(L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, at(74, 31, 121, 22), kEdit1, fonts_.replaceEdits());
    HWND edit2 =
        add(L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, at(74, 58, 121, 22), kEdit2, fonts_.replaceEdits());
    HWND run = add(L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, at(23, 95, 75, 25), kButton1, fonts_.window());
    HWND cancel = add(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, at(104, 95, 75, 25), kButton2, fonts_.window());
    HWND ignoreCase = add(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0, at(74, 8, 137, 17), kCheckBox1, fonts_.window());
    bindLabel(add(L"STATIC", SS_LEFT, 0, at(8, 34, 60, 13), kLabel1, fonts_.window()), form.Label1);
    bindLabel(add(L"STATIC", SS_LEFT, 0, at(8, 61, 60, 13), kLabel2, fonts_.window()), form.Label2);
    commands_.bindEdit(edit1, form.Edit1);
    commands_.bindEdit(edit2, form.Edit2);
    commands_.bindButton(run, form.Button1, [&form] { form.Button1Click(); });
    commands_.bindButton(cancel, form.Button2, [&form] { form.Button2Click(); });
    commands_.bindCheckBox(ignoreCase, form.CheckBox1);
}

ModalResult ReplaceDialog::showModal() {
    RECT owner{};
    RECT own{};
    GetWindowRect(ownerWindow_, &owner);
    GetWindowRect(handle(), &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Centres on the owner: with an owner from 100 to 900 and a width of 200, left is (1000 - 200)
    // / 2 = 400, which leaves 300 on either side.
    SetWindowPos(handle(), nullptr, (owner.left + owner.right - width) / 2, (owner.top + owner.bottom - height) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND edit1 = control(kEdit1);
    SetFocus(edit1);
    // Selects the whole text, so that typing replaces what the last use left there.
    SendMessageW(edit1, EM_SETSEL, 0, -1);
    // The form must come without a result: with an old one still set, the loop would end at once
    // and return it.
    return runModal(handle(), ownerWindow_, form_);
}

LRESULT ReplaceDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The loop's IsDialogMessageW asks for the default button with this message. DefWindowProcW,
    // unlike a real dialog's procedure, has no answer to it.
    case DM_GETDEFID:
        // Enter runs the replace wherever the focus is, but on the other button.
        return MAKELRESULT(kButton1, DC_HASDEFID);
    case WM_COMMAND:
        // Escape closes the dialog as its cancel button does.
        if (LOWORD(wParam) == IDCANCEL) {
            form_.Button2Click();
            return 0;
        }
        // The control ids start at 201, so IDOK names no control here and stops before the router.
        if (LOWORD(wParam) == IDOK)
            return 0;
        if (commands_.route(wParam, lParam))
            return 0;
        break;
    case WM_CLOSE:
        // The close box ends the dialog as cancelled.
        if (form_.modalResult() == ModalResult::None)
            form_.setModalResult(ModalResult::Cancel);
        // Not passed on, because DefWindowProcW would destroy the window, which is only hidden
        // between uses. The result set above is what ends the modal loop.
        return 0;
    default:
        break;
    }
    return NativeWindow::handleMessage(message, wParam, lParam);
}

} // namespace qv::win32
