#include "standin/drawing/window_pick.h"

namespace qv::standin {

std::vector<EntityId> pickByWindow(const Drawing& drawing, const std::optional<Box>& window) {
    std::vector<EntityId> picked;
    for (const Entity& entity : drawing.entities()) {
        if (!entity.live() || entity.paperSpace)
            continue;
        if (window) {
            const auto bounds = boundsOf(entity);
            if (!bounds || !window->contains(*bounds))
                continue;
        }
        picked.push_back(entity.id);
    }
    return picked;
}

} // namespace qv::standin
