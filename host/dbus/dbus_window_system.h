#pragma once
// The top-level windows a host on the session bus reports, used as the desktop's windows are on Windows.
#include "host/dbus/dbus_link.h"
#include "host/host_system.h"

#include <optional>

namespace qv::host::dbus {

class DBusWindowSystem : public WindowSystem {
public:
    explicit DBusWindowSystem(QDBusConnection connection = QDBusConnection::sessionBus(),
                              std::chrono::milliseconds replyTimeout = kReplyTimeout);

    void enumerateTopLevel(const std::function<bool(WindowHandle)>& visit) override;
    UString windowTitle(WindowHandle window, int bufferUnits) override;
    UString className(WindowHandle window, int bufferUnits) override;
    bool isWindow(WindowHandle window) override;
    void sendCopyData(WindowHandle window, const CopyDataRecord& record) override;
    void postCopyData(WindowHandle window, const CopyDataRecord& record) override;
    void postNull(WindowHandle window) override;
    void setForeground(WindowHandle window) override;
    bool isIconic(WindowHandle window) override;
    void openIcon(WindowHandle window) override;

private:
    // None when the host is gone or refuses: its windows then simply do not exist, as a closed window's do. A host
    // that does not answer ends the command (HostNotAnswering); the next command asks it again.
    std::optional<QVariantList> call(const Method& method, const QVariantList& arguments);
    DBusLink freshLink() const;
    UString text(const Method& method, WindowHandle window, int bufferUnits);

    QDBusConnection connection_;
    std::chrono::milliseconds replyTimeout_;
    DBusLink link_;
};

} // namespace qv::host::dbus
