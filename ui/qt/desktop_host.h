#pragma once
// The host the Linux desktop offers: the stand-in host over the session bus.
#include "host/host_system.h"
#include "text/width_mapping.h"

#include <memory>

namespace qv::qt {

struct DesktopHost {
    std::unique_ptr<host::AutomationServer> server;
    std::unique_ptr<host::WindowSystem> windows;
};

DesktopHost connectDesktopHost();

// The full-width/half-width mapping of this desktop: the compiled-in table that gives what Windows gives.
const WidthMapping& desktopWidthMapping();

} // namespace qv::qt
