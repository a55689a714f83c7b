// The host's top-level windows as the tool's host link sees them, and the command strings sent to them.
#include "standin/dbus/automation_service.h"

#include "host/dbus/automation_methods.h"
#include "host/host_link.h"
#include "standin/dbus/call_arguments.h"

#include <algorithm>

namespace qv::standin::dbus {

using namespace host::dbus;
using Reply = MethodTable::Reply;

namespace {

quint64 handleOf(const QDBusMessage& call) {
    return argument(call, 0).toULongLong();
}

// The zero-terminated UTF-16 text in the first cbData bytes of the record's data.
QString copyDataText(quint32 cbData, const QByteArray& data) {
    // The client's byte count is capped by what really arrived: a count of 10 with 4 bytes of data
    // reads 4.
    const qsizetype bytes = std::min<qsizetype>(cbData, data.size());
    QString text;
    // Steps by whole two-byte units; with 5 bytes the units at 0 and 2 are read and the odd last
    // byte is left out.
    for (qsizetype i = 0; i + 1 < bytes; i += 2) {
        // Low byte first: 0x41, 0x00 gives 'A'. The quint8 casts keep a byte of 0x80 or more from
        // being sign-extended into the upper bits.
        const char16_t unit = char16_t(quint8(data[i]) | quint8(data[i + 1]) << 8);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace

// Gives null for an unknown handle, which every caller has to allow for. The pointer leads into
// windows_ itself, so changes through it last, and it must not be kept across a change of the
// list.
ReportedWindow* AutomationService::window(quint64 handle) {
    for (ReportedWindow& w : windows_)
        if (w.handle == handle)
            return &w;
    return nullptr;
}

// A command for an unknown window is dropped without an error, and the client still gets its empty
// reply. Argument 1 is not looked at.
void AutomationService::deliverCopyData(const QDBusMessage& call) {
    if (!window(handleOf(call)))
        return;
    const QString command = copyDataText(argument(call, 2).toUInt(), argument(call, 3).toByteArray());
    // Emitted for every command, the cancel command included, and before cancelPick(), so that
    // directly connected listeners hear of the command before its effect.
    emit commandDelivered(command);
    if (command == QString::fromStdU16String(host::kCancelCommand))
        cancelPick();
}

// Handlers that take a handle answer an unknown one with an empty string, false or no action
// instead of an error, so a client may ask about a window that is gone.
void AutomationService::addWindowMethods() {
    methods_.add(windows::TopLevelWindows, [this](const QDBusMessage&) -> Reply {
        QList<qulonglong> handles;
        for (const ReportedWindow& w : windows_)
            handles.append(w.handle);
        return QVariantList{QVariant::fromValue(handles)};
    });
    methods_.add(windows::WindowTitle, [this](const QDBusMessage& call) -> Reply {
        const ReportedWindow* w = window(handleOf(call));
        return QVariantList{w ? w->title : QString()};
    });
    methods_.add(windows::ClassName, [this](const QDBusMessage& call) -> Reply {
        const ReportedWindow* w = window(handleOf(call));
        return QVariantList{w ? w->className : QString()};
    });
    methods_.add(windows::IsWindow,
                 [this](const QDBusMessage& call) -> Reply { return QVariantList{window(handleOf(call)) != nullptr}; });
    methods_.add(windows::SendCopyData, [this](const QDBusMessage& call) -> Reply {
        deliverCopyData(call);
        return QVariantList{};
    });
    // A posted null message only wakes the window's message loop; the bus's event loop needs no waking.
    methods_.add(windows::PostNull, [](const QDBusMessage&) -> Reply { return QVariantList{}; });
    methods_.add(windows::SetForeground, [this](const QDBusMessage& call) -> Reply {
        if (window(handleOf(call)))
            emit foregroundRequested(handleOf(call));
        return QVariantList{};
    });
    methods_.add(windows::IsIconic, [this](const QDBusMessage& call) -> Reply {
        const ReportedWindow* w = window(handleOf(call));
        return QVariantList{w && w->iconic};
    });
    methods_.add(windows::OpenIcon, [this](const QDBusMessage& call) -> Reply {
        if (ReportedWindow* w = window(handleOf(call))) {
            // Cleared before the signal, so a directly connected slot already finds the window
            // restored. The signal goes out even if the window was not iconic.
            w->iconic = false;
            emit openIconRequested(w->handle);
        }
        return QVariantList{};
    });
}

} // namespace qv::standin::dbus
