#pragma once
// The desktop services of the form, answered by Qt.
#include "app/platform.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPointer>
#include <QWidget>

namespace qv::qt {

class QtPlatform : public Platform {
public:
    // Pending events are handled at most this often, so that a loop may call ProcessMessages once per item.
    static constexpr int kEventInterval = 10; // milliseconds

    explicit QtPlatform(const QFont& gridFont);

    // The window that minimises, restores and comes to the front, and that message boxes belong to.
    void setMainWindow(QWidget* window) { mainWindow_ = window; }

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
    void SetClipboardText(const UString& text) override;
    UString ClipboardText() override;

private:
    QFontMetrics gridMetrics_;
    QPointer<QWidget> mainWindow_;
    QElapsedTimer sinceEvents_;
};

} // namespace qv::qt
