/*
 * Dispatches D-Bus calls to the handlers registered with add(), which are kept per object path.
 * handleMessage() finds the method by path, interface and member, counts and delays the call, then
 * has answer() check the signature, run the handler and turn exceptions into error replies.
 * introspect() describes the same records as XML, so what is announced and what is answered come
 * from one list.
 */
#include "standin/dbus/method_table.h"

#include "host/host_error.h"

#include <QDBusConnection>
#include <QThread>

namespace qv::standin::dbus {

namespace {

// Splits a signature into its complete types: "xad" into "x", "ad".
QStringList completeTypes(const QString& signature) {
    QStringList types;
    qsizetype start = 0;
    // Each round cuts off one complete type: "a(ii)s" gives "a(ii)" and then "s". This relies on a
    // well-formed signature, with an element type after every 'a' and balanced brackets.
    while (start < signature.size()) {
        qsizetype end = start;
        // Array marks belong to the type that follows them, so "aad" stays one type.
        while (signature[end] == u'a')
            ++end;
        if (signature[end] == u'(' || signature[end] == u'{') {
            // Counts nested brackets to find the matching close: over "(i(ss))" the depth goes 1,
            // 2, 1, 0, and the type ends just after the last bracket.
            int depth = 0;
            do {
                if (signature[end] == u'(' || signature[end] == u'{')
                    ++depth;
                else if (signature[end] == u')' || signature[end] == u'}')
                    --depth;
                ++end;
            } while (depth > 0);
        } else {
            ++end;
        }
        types.append(signature.mid(start, end - start));
        start = end;
    }
    return types;
}

QString argumentsXml(const QString& signature, const char* direction) {
    QString xml;
    for (const QString& type : completeTypes(signature))
        xml += QStringLiteral("      <arg type=\"%1\" direction=\"%2\"/>\n").arg(type, QLatin1String(direction));
    return xml;
}

} // namespace

// Duplicates are not looked for; handleMessage() takes the first match, so of two entries with the
// same interface and name the earlier one answers.
void MethodTable::add(const host::dbus::Method& method, Handler handler) {
    methods_[QString::fromLatin1(method.object.path)].append(
        {QString::fromLatin1(method.object.interface), QString::fromLatin1(method.name),
         QString::fromLatin1(method.inSignature), QString::fromLatin1(method.outSignature), std::move(handler)});
}

void MethodTable::remove(const host::dbus::Method& method) {
    QList<Method>& methods = methods_[QString::fromLatin1(method.object.path)];
    methods.removeIf([&method](const Method& m) {
        return m.interface == QLatin1String(method.object.interface) && m.name == QLatin1String(method.name);
    });
}

QStringList MethodTable::paths() const {
    return methods_.keys();
}

QString MethodTable::introspect(const QString& path) const {
    QString xml;
    QString interface;
    for (const Method& method : methods_.value(path)) {
        // A new interface element starts whenever the name changes from one entry to the next, so
        // the methods of one interface should be added in a row: A, A, B gives two elements, but
        // A, B, A gives three.
        if (method.interface != interface) {
            if (!interface.isEmpty())
                xml += QStringLiteral("  </interface>\n");
            interface = method.interface;
            xml += QStringLiteral("  <interface name=\"%1\">\n").arg(interface);
        }
        xml += QStringLiteral("    <method name=\"%1\">\n").arg(method.name) + argumentsXml(method.inSignature, "in") +
               argumentsXml(method.outSignature, "out") + QStringLiteral("    </method>\n");
    }
    if (!interface.isEmpty())
        xml += QStringLiteral("  </interface>\n");
    return xml;
}

QDBusMessage MethodTable::answer(const Method& method, const QDBusMessage& call) const {
    // The signatures must be equal as text. Handlers rely on this when they index arguments
    // without checking how many there are.
    if (call.signature() != method.inSignature)
        return call.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("%1 takes (%2), not (%3).").arg(method.name, method.inSignature, call.signature()));
    try {
        const Reply reply = method.handler(call);
        // No reply value becomes an invalid message, which handleMessage() takes as nothing to
        // send. A method without results must return an empty list instead, or its caller would go
        // on waiting.
        return reply ? call.createReply(*reply) : QDBusMessage();
    } catch (const host::HostError& error) {
        // Host errors travel under a name of their own, so a client can tell them from other
        // exceptions, which go back as Failed.
        return call.createErrorReply(QString::fromLatin1(host::dbus::kHostErrorName),
                                     host::dbus::toQString(error.message()));
    } catch (const std::exception& error) {
        return call.createErrorReply(QDBusError::Failed, QString::fromUtf8(error.what()));
    }
}

// Returning false hands the message back to Qt D-Bus; true means it was dealt with, even if the
// reply is still to come.
bool MethodTable::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // D-Bus lets a call leave out its interface. Such a call matches by member name in any
    // interface of the path, and counts as ours if nothing matches.
    bool ownInterface = message.interface().isEmpty();
    // value() gives a copy of the list, so a handler may add or remove methods, even its own
    // entry, without disturbing this loop.
    for (const Method& method : methods_.value(message.path())) {
        if (!message.interface().isEmpty() && method.interface != message.interface())
            continue;
        ownInterface = true;
        if (method.name != message.member())
            continue;
        // Counted before the signature check, so refused calls count too. The delay then blocks
        // the thread handling the message, holding up whatever else runs on it.
        ++callsTaken_;
        if (replyDelay_.count() > 0)
            QThread::msleep(static_cast<unsigned long>(replyDelay_.count()));
        const QDBusMessage reply = answer(method, message);
        if (reply.type() != QDBusMessage::InvalidMessage)
            connection.send(reply);
        return true;
    }
    // The bus's standard interfaces (introspection above all) are the connection's to answer.
    if (!ownInterface)
        return false;
    connection.send(message.createErrorReply(
        QDBusError::UnknownMethod, QStringLiteral("%1 has no method %2.").arg(message.path(), message.member())));
    return true;
}

} // namespace qv::standin::dbus
