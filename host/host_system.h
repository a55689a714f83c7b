#pragma once
// What the host link needs of the operating system. Windows answers with COM and Win32; Linux with the session
// bus and the windows the stand-in host reports; tests with plain data.
#include "host/automation.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace qv::host {

// The record that carries a command string to the host window (the COPYDATASTRUCT of WM_COPYDATA).
struct CopyDataRecord {
    static constexpr std::size_t kBufferUnits = 512;
    std::uint64_t dwData = 0;
    std::uint32_t cbData = 0;
    std::array<char16_t, kBufferUnits> lpData{};
};

class AutomationServer {
public:
    virtual ~AutomationServer() = default;
    // Throws HostError when the ProgID is unknown on this machine.
    virtual bool hasActiveObject(const UString& progId) = 0;
    // The running application object; throws HostError when there is none.
    virtual std::unique_ptr<Application> activeObject(const UString& progId) = 0;
    // Stops waiting for the on-screen pick in progress, which then fails as a cancelled pick does: the user's way
    // out of a pick in a host that no longer answers. Backends whose pick cannot be left alone ignore it.
    virtual void abandonPick() {}
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Visits the top-level windows in the system's order until the visitor returns false.
    virtual void enumerateTopLevel(const std::function<bool(WindowHandle)>& visit) = 0;
    // Reads at most bufferUnits - 1 characters, as a zero-terminated buffer of that size would.
    virtual UString windowTitle(WindowHandle window, int bufferUnits) = 0;
    virtual UString className(WindowHandle window, int bufferUnits) = 0;
    virtual bool isWindow(WindowHandle window) = 0;
    virtual void sendCopyData(WindowHandle window, const CopyDataRecord& record) = 0;
    // The same record for a window whose owner may no longer answer: the caller does not wait for it. Where a send
    // gives up on a hung window by itself, it is the send.
    virtual void postCopyData(WindowHandle window, const CopyDataRecord& record) { sendCopyData(window, record); }
    virtual void postNull(WindowHandle window) = 0;
    virtual void setForeground(WindowHandle window) = 0;
    virtual bool isIconic(WindowHandle window) = 0;
    virtual void openIcon(WindowHandle window) = 0;
    // True for a window of the tool's own process; the windows the other backends list are never the tool's.
    virtual bool ownedByThisProcess(WindowHandle) { return false; }
};

} // namespace qv::host
