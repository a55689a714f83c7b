#pragma once
// The host as seen where none can be reached: no automation server runs and no window exists, which the
// commands treat like a host that is not started.
#include "host/host_system.h"

namespace qv::qt {

class AbsentAutomationServer : public host::AutomationServer {
public:
    bool hasActiveObject(const UString& progId) override;
    std::unique_ptr<host::Application> activeObject(const UString& progId) override;
};

class EmptyWindowSystem : public host::WindowSystem {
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
};

} // namespace qv::qt
