/*
 * Reads a coordinate list into a Point; a list pointFromWire() rejects becomes a HostError, which
 * MethodTable::answer() turns into an error reply.
 */
#include "standin/dbus/call_arguments.h"

#include "host/dbus/automation_protocol.h"
#include "host/host_error.h"

namespace qv::standin::dbus {

Point pointArgument(const QDBusMessage& call, int index) {
    const auto point = host::dbus::pointFromWire(listArgument<QList<double>>(call, index));
    if (!point)
        throw host::HostError(u"A point needs three coordinates.");
    return *point;
}

} // namespace qv::standin::dbus
