#pragma once
// The arguments of a call whose signature the method table has already checked.
#include "host/automation.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>

namespace qv::standin::dbus {

inline QVariant argument(const QDBusMessage& call, int index) {
    return call.arguments().at(index);
}

// Arrays other than of bytes and strings arrive as a QDBusArgument to be read into their list type.
template <class List>
List listArgument(const QDBusMessage& call, int index) {
    return qdbus_cast<List>(argument(call, index));
}

// Throws HostError unless the argument holds exactly x, y and z.
Point pointArgument(const QDBusMessage& call, int index);

} // namespace qv::standin::dbus
