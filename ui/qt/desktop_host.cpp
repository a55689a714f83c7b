#include "ui/qt/desktop_host.h"

#include "host/dbus/dbus_automation_server.h"
#include "host/dbus/dbus_window_system.h"
#include "text/portable_width_mapping.h"

namespace qv::qt {

// The stand-in host serves the automation model on the session bus; while it is not running, 取得 and 更新
// quietly do nothing, as with the real host.
DesktopHost connectDesktopHost() {
    return {std::make_unique<host::dbus::DBusAutomationServer>(), std::make_unique<host::dbus::DBusWindowSystem>()};
}

const WidthMapping& desktopWidthMapping() {
    return portableWidthMapping();
}

} // namespace qv::qt
