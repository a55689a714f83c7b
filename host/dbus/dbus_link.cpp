#include "host/dbus/dbus_link.h"

#include "host/host_error.h"

namespace qv::host::dbus {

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

QVariantList DBusLink::call(const Method& method, const QVariantList& arguments, int timeout) const {
    const QDBusMessage reply = connection_.call(message(method, arguments), QDBus::Block, timeout);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw HostError(toUString(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String(method.outSignature))
        throw HostError(toUString(QStringLiteral("The host gave an unexpected reply to %1.%2.")
                                      .arg(QLatin1String(method.object.interface), QLatin1String(method.name))));
    return reply.arguments();
}

} // namespace qv::host::dbus
