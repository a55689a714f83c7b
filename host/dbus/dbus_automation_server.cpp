/*
 * Turns a ProgID into a link bound to the host instance that owns the matching bus name. Both
 * lookups pass through busName first, which throws for an unfit name or a missing bus. The link
 * then lives in the application object and what is obtained from it, while the server keeps a weak
 * pointer through which abandonPick can end a wait.
 */
#include "host/dbus/dbus_automation_server.h"

#include "host/dbus/dbus_application.h"
#include "host/host_error.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace qv::host::dbus {

QString DBusAutomationServer::busName(const UString& progId) const {
    const QString name = busNameForProgId(progId);
    if (name.isEmpty())
        throw HostError(u"Invalid class string");
    // Both callers go on to dereference connection_.interface(), which can be null without a
    // connection.
    if (!connection_.isConnected())
        throw HostError(toUString(connection_.lastError().message()));
    return name;
}

bool DBusAutomationServer::hasActiveObject(const UString& progId) {
    const QString name = busName(progId);
    const QDBusReply<bool> registered = connection_.interface()->isServiceRegistered(name);
    if (!registered.isValid())
        throw HostError(toUString(registered.error().message()));
    return registered.value();
}

std::unique_ptr<Application> DBusAutomationServer::activeObject(const UString& progId) {
    const QString name = busName(progId);
    const QDBusReply<QString> owner = connection_.interface()->serviceOwner(name);
    if (!owner.isValid()) {
        // This error means that no host runs under the name; other failures keep the bus's own
        // text.
        const bool noOwner = owner.error().name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
        throw HostError(noOwner ? u"Operation unavailable" : toUString(owner.error().message()));
    }
    auto link = std::make_shared<const DBusLink>(connection_, owner.value(), replyTimeout_);
    // Must come before the move below, which empties link. Once the command's objects are gone,
    // lock() gives null and abandonPick does nothing.
    latestLink_ = link;
    return std::make_unique<DBusApplication>(std::move(link));
}

void DBusAutomationServer::abandonPick() {
    if (const auto link = latestLink_.lock())
        link->abandonWait();
}

} // namespace qv::host::dbus
