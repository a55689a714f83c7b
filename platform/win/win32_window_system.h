#pragma once
// The window functions of the host link over Win32.
#include "host/host_system.h"

#include <chrono>

namespace qv::platform::win {

// How long the copy-data send may wait for the host window to take the message. A plain SendMessage waits for
// ever, so a hung host would freeze the tool with it.
inline constexpr std::chrono::milliseconds kCopyDataTimeout{5000};

class Win32WindowSystem : public host::WindowSystem {
public:
    void enumerateTopLevel(const std::function<bool(host::WindowHandle)>& visit) override;
    UString windowTitle(host::WindowHandle window, int bufferUnits) override;
    UString className(host::WindowHandle window, int bufferUnits) override;
    bool isWindow(host::WindowHandle window) override;
    void sendCopyData(host::WindowHandle window, const host::CopyDataRecord& record) override;
    void postNull(host::WindowHandle window) override;
    void setForeground(host::WindowHandle window) override;
    bool isIconic(host::WindowHandle window) override;
    void openIcon(host::WindowHandle window) override;
    bool ownedByThisProcess(host::WindowHandle window) override;
};

} // namespace qv::platform::win
