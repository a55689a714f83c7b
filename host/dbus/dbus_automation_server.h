#pragma once
// Running hosts as the session bus knows them: a ProgID names a bus name, and a host runs while that name has
// an owner.
#include "host/host_system.h"

#include <QDBusConnection>

namespace qv::host::dbus {

class DBusAutomationServer : public AutomationServer {
public:
    explicit DBusAutomationServer(QDBusConnection connection = QDBusConnection::sessionBus())
        : connection_(std::move(connection)) {}

    // Throws HostError for a ProgID that cannot name a bus service and when there is no session bus.
    bool hasActiveObject(const UString& progId) override;
    std::unique_ptr<Application> activeObject(const UString& progId) override;

private:
    QString busName(const UString& progId) const;

    QDBusConnection connection_;
};

} // namespace qv::host::dbus
