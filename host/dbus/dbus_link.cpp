#include "host/dbus/dbus_link.h"

#include "host/host_error.h"

#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <climits>

namespace qv::host::dbus {

namespace {

// The bus's answers that mean the host itself is gone: its name has no owner any more, its objects were taken
// down as it closed, or it left the bus while a call waited (the link sets no time-out of the bus's own, so a
// missing reply is always a host that left).
bool hostIsGone(const QString& errorName) {
    static const QStringList gone = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
    };
    return gone.contains(errorName);
}

} // namespace

QDBusMessage DBusLink::message(const Method& method, const QVariantList& arguments) const {
    QDBusMessage message =
        QDBusMessage::createMethodCall(destination_, QString::fromLatin1(method.object.path),
                                       QString::fromLatin1(method.object.interface), QString::fromLatin1(method.name));
    message.setArguments(arguments);
    return message;
}

void DBusLink::post(const Method& method, const QVariantList& arguments) const {
    QDBusMessage posted = message(method, arguments);
    connection_.send(posted);
}

QVariantList DBusLink::call(const Method& method, const QVariantList& arguments) const {
    return roundTrip(method, arguments, Wait::Bounded);
}

QVariantList DBusLink::callWaitingForUser(const Method& method, const QVariantList& arguments) const {
    return roundTrip(method, arguments, Wait::ForUser);
}

void DBusLink::abandonWait() const {
    if (!userWait_)
        return;
    abandoned_ = true;
    userWait_->quit();
}

QVariantList DBusLink::roundTrip(const Method& method, const QVariantList& arguments, Wait wait) const {
    if (hostSilent_)
        throw HostNotAnswering();
    // The bus's own time-out is left out of it: the link decides how long to wait, and a host that was
    // already given up on may still answer later without harm.
    ++roundTrips_;
    QDBusPendingCall pending = connection_.asyncCall(message(method, arguments), INT_MAX);
    if (!pending.isFinished()) {
        QEventLoop loop;
        QDBusPendingCallWatcher watcher(pending);
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QTimer timeout;
        if (wait == Wait::Bounded) {
            timeout.setSingleShot(true);
            QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
            timeout.start(replyTimeout_);
            // Repaints and timers run; the user's input waits, as it would for any call that takes a while.
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        } else {
            abandoned_ = false;
            userWait_ = &loop;
            loop.exec();
            userWait_ = nullptr;
        }
    }
    if (!pending.isFinished()) {
        if (wait == Wait::ForUser)
            throw HostError(u"The wait for the pick was abandoned.");
        hostSilent_ = true;
        throw HostNotAnswering();
    }
    const QDBusMessage reply = pending.reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const UString detail = toUString(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
        if (hostIsGone(reply.errorName()))
            throw HostGone(detail);
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
            notServed_.insert(qualifiedName(method));
            throw MethodNotServed(detail);
        }
        throw HostError(detail);
    }
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String(method.outSignature))
        throw HostError(toUString(QStringLiteral("The host gave an unexpected reply to %1.%2.")
                                      .arg(QLatin1String(method.object.interface), QLatin1String(method.name))));
    return reply.arguments();
}

} // namespace qv::host::dbus
