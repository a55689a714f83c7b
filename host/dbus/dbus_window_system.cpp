/*
 * Answers questions about windows by asking the host over the bus. Calls that wait for a reply go
 * through call(), which turns a refusal or a vanished host into an empty optional; the methods
 * read that as no windows, empty text or false. The two posting methods use the link directly. The
 * link is the one piece of state that changes: it is replaced after a call that got no answer in
 * time.
 */
#include "host/dbus/dbus_window_system.h"

#include "host/dbus/automation_methods.h"
#include "host/host_error.h"
#include "host/host_link.h"

#include <QDBusArgument>
#include <QDBusMetaType>

#include <algorithm>

namespace qv::host::dbus {

// freshLink() reads connection_ and replyTimeout_, so both must stay declared before link_ in the
// class: members are initialised in the order of declaration.
DBusWindowSystem::DBusWindowSystem(QDBusConnection connection, std::chrono::milliseconds replyTimeout)
    : connection_(std::move(connection)), replyTimeout_(replyTimeout), link_(freshLink()) {}

DBusLink DBusWindowSystem::freshLink() const {
    return DBusLink(connection_, busNameForProgId(kHostProgId), replyTimeout_);
}

std::optional<QVariantList> DBusWindowSystem::call(const Method& method, const QVariantList& arguments) {
    try {
        return link_.call(method, arguments);
    } catch (const HostError&) {
        // Catches HostNotInstalled too, which derives from HostError.
        return std::nullopt;
    } catch (const HostGone&) {
        // A host that is gone has no windows; the window calls fail as they would for any closed window.
        return std::nullopt;
    } catch (const HostNotAnswering&) {
        // The link is replaced before the exception goes on, so that the next call starts on a new
        // one.
        link_ = freshLink();
        throw;
    }
}

void DBusWindowSystem::enumerateTopLevel(const std::function<bool(WindowHandle)>& visit) {
    const auto reply = call(windows::TopLevelWindows, {});
    if (!reply)
        return;
    // The whole list has arrived before the first visit, so a visitor that stops early saves only
    // its own further work.
    for (qulonglong window : qdbus_cast<QList<qulonglong>>(reply->at(0)))
        if (!visit(static_cast<WindowHandle>(window)))
            return;
}

UString DBusWindowSystem::text(const Method& method, WindowHandle window, int bufferUnits) {
    const auto reply = call(method, {qulonglong(window)});
    if (!reply)
        return {};
    // As a zero-terminated buffer of bufferUnits would hold it.
    return toUString(reply->at(0).toString().left(std::max(bufferUnits - 1, 0)));
}

UString DBusWindowSystem::windowTitle(WindowHandle window, int bufferUnits) {
    return text(windows::WindowTitle, window, bufferUnits);
}

UString DBusWindowSystem::className(WindowHandle window, int bufferUnits) {
    return text(windows::ClassName, window, bufferUnits);
}

bool DBusWindowSystem::isWindow(WindowHandle window) {
    const auto reply = call(windows::IsWindow, {qulonglong(window)});
    return reply && reply->at(0).toBool();
}

namespace {
// The bytes the record points at, as the receiving window would find them: UTF-16 little-endian.
QVariantList copyDataArguments(WindowHandle window, const CopyDataRecord& record) {
    // The buffer holds 512 units, so at most 1024 bytes are copied even if cbData claims more. The
    // cbData sent along stays as the record gives it.
    const std::size_t bytes = std::min<std::size_t>(record.cbData, 2 * record.lpData.size());
    QByteArray data(static_cast<qsizetype>(bytes), '\0');
    // Takes the low byte of each unit first, whatever the byte order of this machine: 0x0041 gives
    // 0x41, then 0x00.
    for (std::size_t i = 0; i < bytes; ++i)
        data[static_cast<qsizetype>(i)] = static_cast<char>(record.lpData[i / 2] >> (8 * (i % 2)));
    return {qulonglong(window), qulonglong(record.dwData), uint(record.cbData), data};
}
} // namespace

void DBusWindowSystem::sendCopyData(WindowHandle window, const CopyDataRecord& record) {
    call(windows::SendCopyData, copyDataArguments(window, record));
}

void DBusWindowSystem::postCopyData(WindowHandle window, const CopyDataRecord& record) {
    // The same host method as in sendCopyData, but posted, so the handling of exceptions in call()
    // does not apply here.
    link_.post(windows::SendCopyData, copyDataArguments(window, record));
}

void DBusWindowSystem::postNull(WindowHandle window) {
    link_.post(windows::PostNull, {qulonglong(window)});
}

void DBusWindowSystem::setForeground(WindowHandle window) {
    call(windows::SetForeground, {qulonglong(window)});
}

bool DBusWindowSystem::isIconic(WindowHandle window) {
    const auto reply = call(windows::IsIconic, {qulonglong(window)});
    return reply && reply->at(0).toBool();
}

void DBusWindowSystem::openIcon(WindowHandle window) {
    call(windows::OpenIcon, {qulonglong(window)});
}

} // namespace qv::host::dbus
