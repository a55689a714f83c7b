#include "standin/app/host_bus_link.h"

#include "host/host_link.h"
#include "standin/app/host_window.h"

#include <QEvent>

namespace qv::standin {

namespace {

// The tool finds its host's main window by the title prefix and frame class of the real host's window; the
// window is reported with them so that the tool's cancel command reaches it.
const QString kReportedTitlePrefix = QStringLiteral("AutoCAD ");
const QString kReportedClassName = QStringLiteral("AfxMDIFrame140u");

} // namespace

HostBusLink::HostBusLink(HostWindow& window)
    : window_(window), application_(window.automation().activeObject(host::kHostProgId)),
      service_(std::make_unique<dbus::AutomationService>(*application_)) {
    connect(service_.get(), &dbus::AutomationService::pickCancelRequested, &window_, &HostWindow::cancelPick);
    connect(service_.get(), &dbus::AutomationService::foregroundRequested, &window_, [this] {
        window_.raise();
        window_.activateWindow();
    });
    connect(service_.get(), &dbus::AutomationService::openIconRequested, &window_, [this] { window_.showNormal(); });
    connect(&window_, &QWidget::windowTitleChanged, this, &HostBusLink::reportWindow);
    window_.installEventFilter(this);
    reportWindow();
}

bool HostBusLink::start(const QDBusConnection& bus, QString* error) {
    return service_->start(bus, error);
}

bool HostBusLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowStateChange)
        reportWindow();
    return false;
}

void HostBusLink::reportWindow() {
    service_->setWindows({{static_cast<quint64>(window_.winId()), kReportedTitlePrefix + window_.windowTitle(),
                           kReportedClassName, window_.isMinimized()}});
}

} // namespace qv::standin
