#pragma once
// Standard Win32 controls tied to the form's control models: each control shows its model now and after every
// change, and the user's input on it reaches the model or the form's handler through the form's dispatcher.
#include "app/controls.h"
#include "ui/win32/dpi_scale.h"

#include "ui/win32/windows_api.h"

#include <functional>
#include <map>

namespace qv {
class TzarnVNTForm;
}

namespace qv::win32 {

// A child control of a standard class at its designed place, in the given font.
HWND createControl(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, const RECT& designed, int id,
                   DpiScale scale, HFONT font);

// Runs show now and after every change of the model, while the control exists.
void mirror(HWND control, ControlModel& model, std::function<void(HWND)> show);

// The input method of the control is closed each time it takes the focus, as its design asks.
void closeInputMethodOnFocus(HWND control);

// WM_COMMAND notifications of a window's controls, by control id.
class CommandRouter {
public:
    explicit CommandRouter(TzarnVNTForm& form) : form_(form) {}

    void onClick(int id, std::function<void()> handler);
    void bindButton(HWND button, CaptionedControl& model, std::function<void()> click);
    void bindCheckBox(HWND box, CheckBoxModel& model);
    void bindEdit(HWND edit, EditModel& model);
    // True when the notification was one of the bound controls'.
    bool route(WPARAM wParam, LPARAM lParam);

private:
    TzarnVNTForm& form_;
    std::map<int, std::function<void(WORD code, HWND control)>> routes_;
};

void bindLabel(HWND label, LabelModel& model);
void bindProgressBar(HWND bar, ProgressBarModel& model);
void bindUpDown(HWND upDown, UpDownModel& model);

} // namespace qv::win32
