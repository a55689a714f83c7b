#include "app/qt/desktop_host.h"

#include "app/qt/absent_host.h"

namespace qv::qt {

DesktopHost connectDesktopHost() {
    // Neither the COM nor the D-Bus backend exists yet. Until one does, the tool behaves as it does when the
    // host is not running: it starts, and 取得 and 更新 quietly do nothing.
    return {std::make_unique<AbsentAutomationServer>(), std::make_unique<EmptyWindowSystem>()};
}

} // namespace qv::qt
