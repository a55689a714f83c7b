#pragma once
// The host this machine offers: the real CAD host through COM on Windows, the stand-in host over the session
// bus on Linux.
#include "host/host_system.h"
#include "text/width_mapping.h"

#include <memory>

namespace qv::qt {

struct DesktopHost {
    std::unique_ptr<host::AutomationServer> server;
    std::unique_ptr<host::WindowSystem> windows;
};

DesktopHost connectDesktopHost();

// The full-width/half-width mapping of this desktop: Windows' own, elsewhere the compiled-in table that gives
// the same.
const WidthMapping& desktopWidthMapping();

} // namespace qv::qt
