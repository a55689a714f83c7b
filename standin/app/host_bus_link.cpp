/*
 * Joins the host window to the automation service that answers on the bus. The constructor builds
 * the service on the window's active application object, connects its requests to the window, adds
 * the test controls if asked and reports the window; start then goes on the bus with all of that
 * in place. A control reads its arguments from the call, acts on the window or the service, and
 * returns its reply or throws a HostError with the reason. Later changes of title or window state
 * are passed on through reportWindow.
 */
#include "standin/app/host_bus_link.h"

#include "host/host_error.h"
#include "host/host_link.h"
#include "standin/app/host_control.h"
#include "standin/app/host_window.h"
#include "standin/dbus/call_arguments.h"
#include "standin/dxf/dxf_reader.h"

#include <QEvent>
#include <QFile>
#include <QPixmap>

#include <filesystem>

namespace qv::standin {

namespace {

// Longer delays would only serve to hang the tool.
constexpr int kLongestReplyDelay = 10000;

// The tool finds its host's main window by the title prefix and frame class of the real host's window; the
// window is reported with them so that the tool's cancel command reaches it.
const QString kReportedTitlePrefix = QStringLiteral("AutoCAD ");
const QString kReportedClassName = QStringLiteral("AfxMDIFrame140u");

} // namespace

// Members are initialized in the order of their declaration, so application_ exists by the time
// the service is built on it.
HostBusLink::HostBusLink(HostWindow& window, Controls controls)
    : window_(window), application_(window.automation().activeObject(host::kHostProgId)),
      service_(std::make_unique<dbus::AutomationService>(*application_)) {
    connect(service_.get(), &dbus::AutomationService::pickCancelRequested, &window_, &HostWindow::cancelPick);
    // The window as context object ends the connection when the window is destroyed.
    connect(service_.get(), &dbus::AutomationService::foregroundRequested, &window_, [this] {
        window_.raise();
        window_.activateWindow();
    });
    connect(service_.get(), &dbus::AutomationService::openIconRequested, &window_, [this] { window_.showNormal(); });
    if (controls == Controls::Served)
        addControls();
    connect(&window_, &QWidget::windowTitleChanged, this, &HostBusLink::reportWindow);
    // A title change has a signal of its own, but minimizing and restoring show up as an event on
    // the window, so they are caught by a filter.
    window_.installEventFilter(this);
    // Gives the service a first entry, without waiting for a change.
    reportWindow();
}

bool HostBusLink::start(const QDBusConnection& bus, QString* error) {
    return service_->start(bus, error);
}

namespace {

// The reason is taken by reference on purpose: callers pass the string that the call in the first
// argument fills, and it is read here after that call is done. A copy could be made before it is
// filled.
void throwUnless(bool done, const QString& reason) {
    if (!done)
        throw host::HostError(reason.toStdU16String());
}

// Whether path names something that exists and is no DXF drawing; why, in reason.
bool replacesNonDrawing(const QString& path, QString* reason) {
    const std::string local = QFile::encodeName(path).toStdString();
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone counts as existing;
    // reading it then fails and the save is refused.
    if (!std::filesystem::exists(std::filesystem::symlink_status(local, error)))
        return false;
    try {
        // Reading the file in full is the test; the result is dropped, and an exception supplies
        // the reason.
        readDxfFile(local);
        return false;
    } catch (const std::exception& e) {
        *reason = QString::fromUtf8(e.what()) + QStringLiteral(" (a save as over the bus replaces DXF drawings only)");
        return true;
    }
}

} // namespace

void HostBusLink::addControls() {
    using dbus::argument;
    using Reply = dbus::MethodTable::Reply;
    // The handlers run long after this method has returned. Their captures refer to the window
    // itself, not to this local name, so the window must outlive the service.
    HostWindow& window = window_;
    service_->addMethod(host_control::PickWindow, [&window](const QDBusMessage& call) -> Reply {
        window.setScriptedPick(ScriptedPick{{argument(call, 0).toDouble(), argument(call, 1).toDouble()},
                                            {argument(call, 2).toDouble(), argument(call, 3).toDouble()}});
        return QVariantList{};
    });
    service_->addMethod(host_control::PickEscape, [&window](const QDBusMessage&) -> Reply {
        window.setEscapeEveryPick();
        return QVariantList{};
    });
    service_->addMethod(host_control::PickByHand, [&window](const QDBusMessage&) -> Reply {
        // An empty scripted pick takes back the one set by PickWindow.
        window.setScriptedPick(std::nullopt);
        return QVariantList{};
    });
    service_->addMethod(host_control::Save, [&window](const QDBusMessage&) -> Reply {
        QString error;
        throwUnless(window.save(&error), error);
        return QVariantList{};
    });
    service_->addMethod(host_control::SaveAs, [&window](const QDBusMessage& call) -> Reply {
        const QString path = argument(call, 0).toString();
        // A caller on the bus is no person who chose the file: it may write a new file or replace a drawing,
        // never anything else.
        QString notDrawing;
        // Has to run before saveAs, which would already have replaced the file.
        throwUnless(!replacesNonDrawing(path, &notDrawing), notDrawing);
        QString error;
        throwUnless(window.saveAs(path, &error), error);
        return QVariantList{};
    });
    service_->addMethod(host_control::Undo, [&window](const QDBusMessage&) -> Reply {
        // Asked first so that an empty history is reported to the caller as an error.
        throwUnless(window.drawing().canUndo(), QStringLiteral("There is nothing to undo."));
        window.undo();
        return QVariantList{};
    });
    service_->addMethod(host_control::Screenshot, [&window](const QDBusMessage& call) -> Reply {
        const QString path = argument(call, 0).toString();
        // grab renders the window with its child widgets, and the image format follows from the
        // suffix of the path.
        throwUnless(window.grab().save(path), path + QStringLiteral(": the image cannot be written"));
        return QVariantList{};
    });
    service_->addMethod(host_control::ShowLayout, [&window](const QDBusMessage& call) -> Reply {
        const QString name = argument(call, 0).toString();
        // The name is checked before the switch so that an unknown layout and a refusal during a
        // pick give different errors; this one lists the names that would do.
        throwUnless(window.layoutNames().contains(name), name + QStringLiteral(": no such layout (the drawing has ") +
                                                             window.layoutNames().join(QStringLiteral(", ")) +
                                                             QStringLiteral(")"));
        throwUnless(window.showLayout(name), QStringLiteral("A pick runs in the layout shown."));
        return QVariantList{};
    });
    service_->addMethod(host_control::ShownLayout,
                        [&window](const QDBusMessage&) -> Reply { return QVariantList{window.shownLayout()}; });
    dbus::AutomationService& service = *service_;
    service_->addMethod(host_control::SlowReplies, [&service](const QDBusMessage& call) -> Reply {
        const int milliseconds = argument(call, 0).toInt();
        // Both ends are allowed: 0 and 10000 pass, -1 and 10001 are refused, and the delay set
        // before then stays.
        throwUnless(milliseconds >= 0, QStringLiteral("%1 ms: a delay cannot be negative").arg(milliseconds));
        throwUnless(milliseconds <= kLongestReplyDelay,
                    QStringLiteral("%1 ms: a delay is at most %2 ms").arg(milliseconds).arg(kLongestReplyDelay));
        service.setReplyDelay(std::chrono::milliseconds(milliseconds));
        return QVariantList{};
    });
}

bool HostBusLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange)
        reportWindow();
    // False lets the window handle the event itself; the filter merely watches.
    return false;
}

void HostBusLink::reportWindow() {
    // Replaces the whole list with this one window, so id, title and minimized state are read
    // afresh each time.
    service_->setWindows({{static_cast<quint64>(window_.winId()), kReportedTitlePrefix + window_.windowTitle(),
                           kReportedClassName, window_.isMinimized()}});
}

} // namespace qv::standin
