#pragma once
// The automation object model served from a MemoryDrawing in the same process.
#include "host/host_system.h"
#include "host/memory/memory_drawing.h"

namespace qv::host::memory {

class MemoryAutomationServer : public AutomationServer {
public:
    explicit MemoryAutomationServer(MemoryDrawing& drawing, WindowHandle hostWindow = 0)
        : drawing_(drawing), hostWindow_(hostWindow) {}

    bool running = true;
    bool progIdRegistered = true;

    bool hasActiveObject(const UString& progId) override;
    std::unique_ptr<Application> activeObject(const UString& progId) override;

private:
    MemoryDrawing& drawing_;
    WindowHandle hostWindow_;
};

// The definition of the block name, as the drawing's block table gives it; a name not defined fails when the block
// is read.
std::unique_ptr<Block> makeBlock(MemoryDrawing& drawing, UString name);

// A reference to the application object of a MemoryDrawing.
std::unique_ptr<Application> makeApplication(MemoryDrawing& drawing, WindowHandle hostWindow);

} // namespace qv::host::memory
