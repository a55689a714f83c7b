#pragma once
// Running hosts as the session bus knows them: a ProgID names a bus name, and a host runs while that name has
// an owner.
#include "host/dbus/dbus_link.h"
#include "host/host_system.h"

#include <QDBusConnection>

#include <memory>

namespace qv::host::dbus {

class DBusAutomationServer : public AutomationServer {
public:
    explicit DBusAutomationServer(QDBusConnection connection = QDBusConnection::sessionBus(),
                                  std::chrono::milliseconds replyTimeout = kReplyTimeout)
        : connection_(std::move(connection)), replyTimeout_(replyTimeout) {}

    // Throws HostError for a ProgID that cannot name a bus service and when there is no session bus.
    bool hasActiveObject(const UString& progId) override;
    std::unique_ptr<Application> activeObject(const UString& progId) override;
    void abandonPick() override;

private:
    QString busName(const UString& progId) const;

    QDBusConnection connection_;
    std::chrono::milliseconds replyTimeout_;
    // The link of the latest command, which is the one a pick can be waiting in.
    std::weak_ptr<const DBusLink> latestLink_;
};

} // namespace qv::host::dbus
