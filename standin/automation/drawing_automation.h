#pragma once
// The host's automation object model served from a stand-in drawing in the same process: what the tool sees of
// a DXF drawing opened by the stand-in host. The D-Bus service serves these same objects.
#include "host/host_system.h"
#include "standin/drawing/drawing.h"
#include "standin/drawing/window_pick.h"

#include <functional>
#include <optional>
#include <vector>

namespace qv::standin {

// The user's on-screen pick: the entities picked, or none when the user cancels. A picker lets the user pick
// only selectable entities, as the host's own pick does; the selection set keeps only those in any case.
using Picker = std::function<std::optional<std::vector<EntityId>>(const Selectable& selectable)>;

class DrawingAutomationServer : public host::AutomationServer {
public:
    DrawingAutomationServer(Drawing& drawing, Picker picker, host::WindowHandle hostWindow = 0)
        : drawing_(drawing), picker_(std::move(picker)), hostWindow_(hostWindow) {}

    bool hasActiveObject(const UString& progId) override;
    std::unique_ptr<host::Application> activeObject(const UString& progId) override;

private:
    Drawing& drawing_;
    Picker picker_;
    host::WindowHandle hostWindow_;
};

} // namespace qv::standin
