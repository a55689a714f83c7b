#pragma once
// The methods of a service, dispatched straight from the bus messages: each method checks its argument
// signature, runs its handler and answers, or leaves the answer to the handler for later.
#include "host/dbus/automation_protocol.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>

#include <chrono>
#include <functional>
#include <optional>

namespace qv::standin::dbus {

class MethodTable : public QDBusVirtualObject {
public:
    // The reply's arguments, or none when the handler keeps the call and answers it itself later.
    using Reply = std::optional<QVariantList>;
    // May throw host::HostError, which becomes the host error reply with its message.
    using Handler = std::function<Reply(const QDBusMessage& call)>;

    void add(const host::dbus::Method& method, Handler handler);
    void remove(const host::dbus::Method& method);

    // The paths methods were added for, to register this table under.
    QStringList paths() const;

    // Calls of the table's methods taken so far, answered or refused: what a client's work costs in round trips.
    quint64 callsTaken() const { return callsTaken_; }

    // Every later call waits this long before it is answered, as the calls of a host busy with a large drawing do.
    void setReplyDelay(std::chrono::milliseconds delay) { replyDelay_ = delay; }
    std::chrono::milliseconds replyDelay() const { return replyDelay_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    struct Method {
        QString interface;
        QString name;
        QString inSignature;
        QString outSignature;
        Handler handler;
    };
    QDBusMessage answer(const Method& method, const QDBusMessage& call) const;

    // Methods of each path, in the order they were added.
    QHash<QString, QList<Method>> methods_;
    quint64 callsTaken_ = 0;
    std::chrono::milliseconds replyDelay_{0};
};

} // namespace qv::standin::dbus
