#pragma once
// The tool's end of one command's conversation with the host: the bus connection and the host instance that
// answered when the command attached, shared by every reference the command holds.
#include "host/dbus/automation_protocol.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantList>

#include <climits>

namespace qv::host::dbus {

class DBusLink {
public:
    // The bus's own default: a host that hangs leaves the command with an error after 25 s.
    static constexpr int kDefaultTimeout = -1;
    // The on-screen pick lasts as long as the user takes.
    static constexpr int kNoTimeout = INT_MAX;

    DBusLink(QDBusConnection connection, QString destination)
        : connection_(std::move(connection)), destination_(std::move(destination)) {}

    // One round trip. The reply must have the method's reply signature; a host failure, a call that never
    // reached the host and a reply of another shape all throw HostError with the text of the failure.
    QVariantList call(const Method& method, const QVariantList& arguments, int timeout = kDefaultTimeout) const;

    // Sends without waiting for an answer, as a posted window message is.
    void post(const Method& method, const QVariantList& arguments) const;

private:
    QDBusMessage message(const Method& method, const QVariantList& arguments) const;

    QDBusConnection connection_;
    // For the object model, the unique bus name of the instance attached to, so that a host started anew
    // meanwhile is never talked to in the middle of a command.
    QString destination_;
};

} // namespace qv::host::dbus
