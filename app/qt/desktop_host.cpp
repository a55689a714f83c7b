#include "app/qt/desktop_host.h"

#ifdef _WIN32
#include "host/com/com_automation_server.h"
#include "platform/win/system_width_mapping.h"
#include "platform/win/win32_window_system.h"
#else
#include "host/dbus/dbus_automation_server.h"
#include "host/dbus/dbus_window_system.h"
#include "text/portable_width_mapping.h"
#endif

namespace qv::qt {

#ifdef _WIN32
// QApplication has made this thread a single-threaded apartment, which the COM server needs.
DesktopHost connectDesktopHost() {
    return {std::make_unique<host::com::ComAutomationServer>(), std::make_unique<platform::win::Win32WindowSystem>()};
}

const WidthMapping& desktopWidthMapping() {
    static const platform::win::SystemWidthMapping mapping;
    return mapping;
}
#else
// The stand-in host serves the automation model on the session bus; while it is not running, 取得 and 更新
// quietly do nothing, as with the real host.
DesktopHost connectDesktopHost() {
    return {std::make_unique<host::dbus::DBusAutomationServer>(), std::make_unique<host::dbus::DBusWindowSystem>()};
}

const WidthMapping& desktopWidthMapping() {
    return portableWidthMapping();
}
#endif

} // namespace qv::qt
