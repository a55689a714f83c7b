#pragma once
// Top-level windows as plain data, recording what was sent to them.
#include "host/host_system.h"

#include <string>
#include <vector>

namespace qv::host::memory {

struct FakeWindow {
    WindowHandle handle = 0;
    UString title;
    UString className;
    bool exists = true;
    bool iconic = false;
    // A window of the tool's own process.
    bool own = false;
};

class MemoryWindowSystem : public WindowSystem {
public:
    std::vector<FakeWindow> windows;

    struct Delivery {
        WindowHandle window;
        CopyDataRecord record;
        UString text() const;
    };
    std::vector<Delivery> copyData;
    // "postNull(h)", "setForeground(h)", "openIcon(h)", "className(h)" in the order they happened.
    std::vector<std::string> events;

    void enumerateTopLevel(const std::function<bool(WindowHandle)>& visit) override;
    UString windowTitle(WindowHandle window, int bufferUnits) override;
    UString className(WindowHandle window, int bufferUnits) override;
    bool isWindow(WindowHandle window) override;
    void sendCopyData(WindowHandle window, const CopyDataRecord& record) override;
    void postNull(WindowHandle window) override;
    void setForeground(WindowHandle window) override;
    bool isIconic(WindowHandle window) override;
    void openIcon(WindowHandle window) override;
    bool ownedByThisProcess(WindowHandle window) override;

private:
    FakeWindow* find(WindowHandle window);
    void note(const char* what, WindowHandle window);
};

} // namespace qv::host::memory
