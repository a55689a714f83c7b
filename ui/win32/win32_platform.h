#pragma once
// What the form needs of the desktop, over Win32: the message queue, the clock, the main window's state, the
// screen, the grid font's metrics, the user's locale, message boxes, the clipboard and the two dialogs.
#include "app/platform.h"

#include "ui/win32/windows_api.h"

namespace qv::win32 {

class GridWindow;
class ReplaceDialog;
class CandidatePopup;

class Win32Platform : public Platform {
public:
    void setMainWindow(HWND window) { mainWindow_ = window; }
    void setGrid(const GridWindow* grid) { grid_ = grid; }
    void setDialogs(CandidatePopup* candidates, ReplaceDialog* replace) {
        candidates_ = candidates;
        replace_ = replace;
    }

    void ProcessMessages() override;
    std::uint32_t TickCount() override;
    void Sleep(int milliseconds) override;
    void MinimizeMainWindow() override;
    void RestoreMainWindow() override;
    void BringMainWindowToFront() override;
    ScreenSize PrimaryScreen() override;
    int GridTextWidth(const UString& text) override;
    char16_t DecimalSeparator() override;
    void ShowMessage(const UString& text) override;
    void ReportError(const UString& text) override;
    bool AskYesNo(const UString& text) override;
    void SetClipboardText(const UString& text) override;
    UString ClipboardText() override;
    std::optional<std::vector<std::vector<UString>>> ClipboardTable() override;
    int CompareTextIgnoreCase(const UString& a, const UString& b) override;
    PixelPoint GridClientToScreen(PixelPoint point) override;
    ModalResult ShowModal(TInputListForm& form) override;
    ModalResult ShowModal(TnTextTikanForm& form) override;

private:
    HWND mainWindow_ = nullptr;
    const GridWindow* grid_ = nullptr;
    CandidatePopup* candidates_ = nullptr;
    ReplaceDialog* replace_ = nullptr;
};

} // namespace qv::win32
