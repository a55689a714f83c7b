#pragma once
// The tool's end of one command's conversation with the host: the bus connection and the host instance that
// answered when the command attached, shared by every reference the command holds.
#include "host/dbus/automation_protocol.h"
#include "host/host_error.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSet>
#include <QVariantList>

#include <atomic>
#include <chrono>

class QEventLoop;

namespace qv::host::dbus {

// The host has no such method: an older host, or one that serves only the object model itself. The caller can
// then do without it.
class MethodNotServed : public HostError {
public:
    using HostError::HostError;
};

// How long a call waits for the host's answer: the bus's own default.
inline constexpr std::chrono::milliseconds kReplyTimeout{25000};

class DBusLink {
public:
    DBusLink(QDBusConnection connection, QString destination, std::chrono::milliseconds replyTimeout = kReplyTimeout)
        : connection_(std::move(connection)), destination_(std::move(destination)), replyTimeout_(replyTimeout) {}

    // One round trip. The reply must have the method's reply signature; a host failure, a call that never
    // reached the host and a reply of another shape all throw HostError with the text of the failure. A host
    // that gives no answer within the time-out throws HostNotAnswering, and so does every later call on this
    // link at once: a host that hangs is not asked again by the same command.
    // The window keeps repainting while the call waits.
    QVariantList call(const Method& method, const QVariantList& arguments) const;

    // A call that waits as long as the user takes (the on-screen pick) and takes user input meanwhile, so that the
    // user can give up on it with abandonWait; it then throws HostError.
    QVariantList callWaitingForUser(const Method& method, const QVariantList& arguments) const;
    // Ends a callWaitingForUser in progress; does nothing when none waits.
    void abandonWait() const;

    // Sends without waiting for an answer, as a posted window message is.
    void post(const Method& method, const QVariantList& arguments) const;

    // False once the host has answered a call of the method with MethodNotServed.
    bool offers(const Method& method) const { return !notServed_.contains(qualifiedName(method)); }

    // Calls sent by every link of this process so far, answered or not: what the tool's work costs in round
    // trips, for benchmarks and tests to read.
    static quint64 roundTrips() { return roundTrips_.load(); }

private:
    enum class Wait { Bounded, ForUser };
    static QString qualifiedName(const Method& method) {
        return QLatin1String(method.object.interface) + u'.' + QLatin1String(method.name);
    }
    QDBusMessage message(const Method& method, const QVariantList& arguments) const;
    QVariantList roundTrip(const Method& method, const QVariantList& arguments, Wait wait) const;

    QDBusConnection connection_;
    // For the object model, the unique bus name of the instance attached to, so that a host started anew
    // meanwhile is never talked to in the middle of a command.
    QString destination_;
    std::chrono::milliseconds replyTimeout_;
    // What the link has learnt of the host, not part of its identity: references share one link through a
    // pointer to const.
    mutable bool hostSilent_ = false;
    mutable QEventLoop* userWait_ = nullptr;
    mutable bool abandoned_ = false;
    mutable QSet<QString> notServed_;
    static inline std::atomic<quint64> roundTrips_{0};
};

} // namespace qv::host::dbus
