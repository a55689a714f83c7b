#include "app/qt/desktop_host.h"

#ifdef _WIN32
#include "host/com/com_automation_server.h"
#include "platform/win/system_width_mapping.h"
#include "platform/win/win32_window_system.h"
#else
#include "app/qt/absent_host.h"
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
// The D-Bus backend does not exist yet. Until it does, the tool behaves as it does when the host is not running:
// it starts, and 取得 and 更新 quietly do nothing.
DesktopHost connectDesktopHost() {
    return {std::make_unique<AbsentAutomationServer>(), std::make_unique<EmptyWindowSystem>()};
}

const WidthMapping& desktopWidthMapping() {
    return portableWidthMapping();
}
#endif

} // namespace qv::qt
