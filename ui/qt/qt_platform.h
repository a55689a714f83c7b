#pragma once
// The desktop services of the form, answered by Qt.
#include "app/platform.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPointer>
#include <QWidget>

namespace qv::qt {

class InputListWindow;
class TextTikanDialog;

class QtPlatform : public Platform {
public:
    // Pending events are handled at most this often, so that a loop may call ProcessMessages once per item.
    static constexpr int kEventInterval = 10; // milliseconds

    explicit QtPlatform(const QFont& gridFont);

    // The window that minimises, restores and comes to the front, and that message boxes belong to.
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    // The main grid's client area, whose points GridClientToScreen converts.
    void setGridViewport(QWidget* viewport) { gridViewport_ = viewport; }
    void setDialogs(InputListWindow* inputList, TextTikanDialog* textTikan);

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
    QFontMetrics gridMetrics_;
    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> gridViewport_;
    QPointer<InputListWindow> inputList_;
    QPointer<TextTikanDialog> textTikan_;
    QCollator collator_;
    QElapsedTimer sinceEvents_;
};

} // namespace qv::qt
