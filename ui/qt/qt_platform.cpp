#include "ui/qt/qt_platform.h"

#include "ui/qt/html_table.h"
#include "ui/qt/input_list_window.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/text_tikan_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <chrono>

namespace qv::qt {

QtPlatform::QtPlatform(const QFont& gridFont) : gridMetrics_(gridFont), collator_(QLocale::system()) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

void QtPlatform::setDialogs(InputListWindow* inputList, TextTikanDialog* textTikan) {
    inputList_ = inputList;
    textTikan_ = textTikan;
}

void QtPlatform::ProcessMessages() {
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventInterval)
        return;
    QApplication::processEvents(QEventLoop::AllEvents);
    sinceEvents_.start();
}

std::uint32_t QtPlatform::TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void QtPlatform::Sleep(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void QtPlatform::MinimizeMainWindow() {
    if (mainWindow_)
        mainWindow_->showMinimized();
}

void QtPlatform::RestoreMainWindow() {
    if (mainWindow_)
        mainWindow_->showNormal();
}

void QtPlatform::BringMainWindowToFront() {
    if (!mainWindow_)
        return;
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

ScreenSize QtPlatform::PrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize size = screen->geometry().size();
    return {size.width(), size.height()};
}

int QtPlatform::GridTextWidth(const UString& text) {
    return gridMetrics_.horizontalAdvance(toQString(text));
}

char16_t QtPlatform::DecimalSeparator() {
    // Some locales use a separator of more than one code unit; those fall back to the point alone.
    const QString separator = QLocale::system().decimalPoint();
    return separator.size() == 1 ? separator.front().unicode() : u'.';
}

void QtPlatform::ShowMessage(const UString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), toQString(text), QMessageBox::Ok,
                    mainWindow_);
    box.exec();
}

void QtPlatform::ReportError(const UString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), toQString(text), QMessageBox::Ok,
                    mainWindow_);
    box.exec();
}

bool QtPlatform::AskYesNo(const UString& text) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), toQString(text),
                    QMessageBox::Yes | QMessageBox::No, mainWindow_);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    // Enter must not throw edits away: the safe answer is the default one.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtPlatform::SetClipboardText(const UString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(toQString(text));
    // Only X11 tells whether the clipboard was taken: it fails to become the selection owner when another
    // client holds on to it. Other platforms report nothing, so their writes count as done.
    if (QGuiApplication::platformName() == QStringLiteral("xcb") && !clipboard->ownsClipboard())
        throw ClipboardBusy();
}

// No platform lets Qt tell an unavailable clipboard from an empty one when reading, so reading never reports
// the clipboard busy; it gives the empty text the form expects of an empty clipboard.
UString QtPlatform::ClipboardText() {
    return fromQString(QGuiApplication::clipboard()->text());
}

std::optional<std::vector<std::vector<UString>>> QtPlatform::ClipboardTable() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasHtml())
        return std::nullopt;
    return htmlTableCells(data->html());
}

int QtPlatform::CompareTextIgnoreCase(const UString& a, const UString& b) {
    return collator_.compare(toQString(a), toQString(b));
}

PixelPoint QtPlatform::GridClientToScreen(PixelPoint point) {
    if (!gridViewport_)
        return point;
    const QPoint global = gridViewport_->mapToGlobal(QPoint(point.x, point.y));
    return {global.x(), global.y()};
}

// Each dialog window shows the one form model it was made for.
ModalResult QtPlatform::ShowModal(TInputListForm&) {
    return inputList_ ? inputList_->showModal() : ModalResult::Cancel;
}
ModalResult QtPlatform::ShowModal(TnTextTikanForm&) {
    return textTikan_ ? textTikan_->showModal() : ModalResult::Cancel;
}

} // namespace qv::qt
