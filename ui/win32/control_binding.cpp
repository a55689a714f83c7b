/*
 * Creates native controls and ties them to the form's models. From model to control, mirror shows
 * the state once and again on every notification; from control to model, WM_COMMAND enters
 * CommandRouter::route, which picks a handler by control id and passes the change through the
 * form's dispatch functions. Labels, progress bars and up-down controls are bound in the first
 * direction only. Since both directions can trigger each other, texts are compared before they are
 * written.
 */
#include "ui/win32/control_binding.h"

#include "app/zarn_vnt_form.h"
#include "ui/win32/wide_text.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>

namespace qv::win32 {

// For a child window the menu argument carries the control id, the same id that GetDlgCtrlID
// returns when a route is registered. Ids must therefore differ among the controls of one router.
HWND createControl(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, const RECT& designed, int id,
                   DpiScale scale, HFONT font) {
    const RECT r = scale.px(designed);
    HWND control = CreateWindowExW(
        exStyle, className, L"", style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The model may outlive the control, so each notification checks that the window still exists. The
// model must outlive the call of show, which usually reads it by reference.
void mirror(HWND control, ControlModel& model, std::function<void(HWND)> show) {
    show(control);
    model.observe([control, show] {
        if (IsWindow(control))
            show(control);
    });
}

namespace {

LRESULT CALLBACK closingInputMethod(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // The default handling comes first, so the control already has the focus when its input method
    // is closed. The user can still open it again afterwards.
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == WM_SETFOCUS) {
        if (HIMC context = ImmGetContext(window)) {
            ImmSetOpenStatus(context, FALSE);
            ImmReleaseContext(window, context);
        }
    }
    return result;
}

void setTextIfChanged(HWND control, const UString& text) {
    // Rewriting an equal text would move the caret while the user types.
    if (windowText(control) != text)
        SetWindowTextW(control, wide(text));
}

} // namespace

void closeInputMethodOnFocus(HWND control) {
    SetWindowSubclass(control, closingInputMethod, 1, 0);
}

// A later registration for the same id replaces the earlier one.
void CommandRouter::onClick(int id, std::function<void()> handler) {
    routes_[id] = [this, handler = std::move(handler)](WORD code, HWND) {
        if (code == BN_CLICKED)
            form_.dispatch(handler);
    };
}

void CommandRouter::bindButton(HWND button, CaptionedControl& model, std::function<void()> click) {
    mirror(button, model, [&model](HWND b) {
        setTextIfChanged(b, model.Caption());
        EnableWindow(b, model.Enabled());
    });
    onClick(GetDlgCtrlID(button), std::move(click));
}

void CommandRouter::bindCheckBox(HWND box, CheckBoxModel& model) {
    mirror(box, model, [&model](HWND b) {
        setTextIfChanged(b, model.Caption());
        EnableWindow(b, model.Enabled());
        SendMessageW(b, BM_SETCHECK, model.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    });
    routes_[GetDlgCtrlID(box)] = [this, &model](WORD code, HWND control) {
        if (code != BN_CLICKED)
            return;
        // Read after the click, this is the new state provided that the box toggles itself, as an
        // automatic check box does.
        const bool checked = SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        form_.dispatchInput([&model, checked] { model.setChecked(checked); });
        // The click rule may have said otherwise (or a handler failed): the box shows the model.
        SendMessageW(control, BM_SETCHECK, model.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    };
}

void CommandRouter::bindEdit(HWND edit, EditModel& model) {
    mirror(edit, model, [&model](HWND e) {
        setTextIfChanged(e, model.Text());
        EnableWindow(e, model.Enabled());
    });
    routes_[GetDlgCtrlID(edit)] = [this, &model](WORD code, HWND control) {
        if (code != EN_CHANGE)
            return;
        const UString text = windowText(control);
        // SetWindowTextW on an edit control can raise EN_CHANGE as well. The text then equals the
        // model's, and the round trip ends here.
        if (text != model.Text())
            form_.dispatchInput([&model, &text] { model.setText(text); });
    };
}

// The low word of wParam is the id and the high word the notification code. Menu commands have an
// lParam of 0 and a code of 0, which equals BN_CLICKED, so without the lParam test a menu item
// sharing a button's id would count as a click. True means that a route exists, even if it ignores
// the code.
bool CommandRouter::route(WPARAM wParam, LPARAM lParam) {
    const auto found = routes_.find(LOWORD(wParam));
    if (found == routes_.end() || lParam == 0)
        return false;
    found->second(HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    return true;
}

void bindLabel(HWND label, LabelModel& model) {
    mirror(label, model, [&model](HWND l) {
        setTextIfChanged(l, model.Caption());
        EnableWindow(l, model.Enabled());
    });
}

void bindProgressBar(HWND bar, ProgressBarModel& model) {
    mirror(bar, model, [&model](HWND b) {
        // The limit is raised to 0 first, because std::clamp needs its bounds in order. With Max
        // 100 a position of 130 shows as 100; with Max -1 both range and position become 0.
        const int max = std::max(model.Max(), 0);
        SendMessageW(b, PBM_SETRANGE32, 0, max);
        SendMessageW(b, PBM_SETPOS, static_cast<WPARAM>(std::clamp(model.Position(), 0, max)), 0);
        EnableWindow(b, model.Enabled());
    });
}

void bindUpDown(HWND upDown, UpDownModel& model) {
    mirror(upDown, model, [&model](HWND u) {
        // The range goes first: the control confines a new position to the range it has at that
        // moment, so the old range could cut the new value.
        SendMessageW(u, UDM_SETRANGE32, static_cast<WPARAM>(model.Min()), model.Max());
        SendMessageW(u, UDM_SETPOS32, 0, model.Position());
        EnableWindow(u, model.Enabled());
    });
}

} // namespace qv::win32
