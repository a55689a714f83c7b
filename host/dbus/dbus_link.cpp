#include "host/dbus/dbus_link.h"

#include "host/host_error.h"

namespace qv::host::dbus {

QDBusMessage DBusLink::message(const ObjectAddress& object, const char* method, const QVariantList& arguments) const {
    QDBusMessage message =
        QDBusMessage::createMethodCall(destination_, QString::fromLatin1(object.path),
                                       QString::fromLatin1(object.interface), QString::fromLatin1(method));
    message.setArguments(arguments);
    return message;
}

void DBusLink::post(const ObjectAddress& object, const char* method, const QVariantList& arguments) const {
    QDBusMessage posted = message(object, method, arguments);
    connection_.send(posted);
}

QVariantList DBusLink::call(const ObjectAddress& object, const char* method, const QVariantList& arguments,
                            const char* replySignature, int timeout) const {
    const QDBusMessage reply = connection_.call(message(object, method, arguments), QDBus::Block, timeout);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw HostError(toUString(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String(replySignature))
        throw HostError(toUString(QStringLiteral("The host gave an unexpected reply to %1.%2.")
                                      .arg(QLatin1String(object.interface), QLatin1String(method))));
    return reply.arguments();
}

} // namespace qv::host::dbus
