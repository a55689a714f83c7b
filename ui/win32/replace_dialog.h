#pragma once
// nTextTikanForm on screen: a small tool window with the search and replacement texts, shown modally over the
// main window and hidden between uses.
#include "app/modal_form.h"
#include "ui/win32/control_binding.h"
#include "ui/win32/fonts.h"
#include "ui/win32/native_window.h"

namespace qv {
class TnTextTikanForm;
}

namespace qv::win32 {

class ReplaceDialog : public NativeWindow {
public:
    static constexpr wchar_t kClassName[] = L"TnTextTikanForm";
    enum ControlId : int { kCheckBox1 = 201, kLabel1, kEdit1, kLabel2, kEdit2, kButton1, kButton2 };

    // Its fonts are its own, made at the resolution it opens at: the main window's change with their monitor.
    ReplaceDialog(TnTextTikanForm& form, TzarnVNTForm& owner, HWND ownerWindow, DpiScale scale);

    ModalResult showModal();
    HWND control(ControlId id) const { return GetDlgItem(handle(), id); }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TnTextTikanForm& form_;
    HWND ownerWindow_;
    CommandRouter commands_;
    FontSet fonts_;
};

} // namespace qv::win32
