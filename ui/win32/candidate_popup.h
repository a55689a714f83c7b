#pragma once
// InputListForm on screen: a pop-up with a thin border and a sizing frame, always on top, with a drop shadow,
// holding the candidate list box; shown modally above the current cell and closed as cancelled when the user
// switches to another application.
#include "app/modal_form.h"
#include "ui/win32/fonts.h"
#include "ui/win32/native_window.h"

#include <vector>

namespace qv {
class TInputListForm;
class TzarnVNTForm;
} // namespace qv

namespace qv::win32 {

class CandidatePopup : public NativeWindow {
public:
    static constexpr wchar_t kClassName[] = L"TInputListForm";
    static constexpr int kListBoxId = 301;

    // Its fonts are its own, made at the resolution it opens at: the main window's change with their monitor.
    CandidatePopup(TInputListForm& form, TzarnVNTForm& owner, HWND ownerWindow, DpiScale scale);

    ModalResult showModal();
    HWND listBox() const { return list_; }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK listProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self);
    void showItems();

    TInputListForm& form_;
    TzarnVNTForm& owner_;
    HWND ownerWindow_;
    FontSet fonts_;
    HWND list_ = nullptr;
    std::vector<UString> shown_;
};

} // namespace qv::win32
