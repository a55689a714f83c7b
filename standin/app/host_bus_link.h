#pragma once
// Serves the host window's drawing to the tool on the session bus: the tool's picks become the window's on-screen
// pick, its cancel command ends a running pick, and its window requests bring the window forward.
#include "standin/dbus/automation_service.h"

#include <QObject>

#include <memory>

namespace qv::standin {

class HostWindow;

class HostBusLink : public QObject {
public:
    // Whether the host's own controls for scripts and tests are served beside the automation model.
    enum class Controls { None, Served };
    explicit HostBusLink(HostWindow& window, Controls controls = Controls::None);

    // False, with the reason in error, when the bus cannot be used or another host already serves on it.
    bool start(const QDBusConnection& bus, QString* error);

    dbus::AutomationService& service() { return *service_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The host's own controls for scripts and tests (standin/app/host_control.h).
    void addControls();
    void reportWindow();

    HostWindow& window_;
    std::unique_ptr<host::Application> application_;
    // Declared after the application object it serves, so that it is gone before that is.
    std::unique_ptr<dbus::AutomationService> service_;
};

} // namespace qv::standin
