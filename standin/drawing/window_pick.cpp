#include "standin/drawing/window_pick.h"

#include "standin/drawing/drawn_shapes.h"

#include <unordered_set>

namespace qv::standin {

std::vector<EntityId> pickByWindow(const Drawing& drawing, const std::optional<Box>& window, SpaceIndex space) {
    std::vector<EntityId> picked;
    for (const Entity& entity : drawing.entities()) {
        if (!liveInSpace(entity, space))
            continue;
        if (window) {
            const auto bounds = drawnBounds(drawing, entity);
            if (!bounds || !window->contains(*bounds))
                continue;
        }
        picked.push_back(entity.id);
    }
    return picked;
}

void addToPick(std::vector<EntityId>& picked, const std::vector<EntityId>& taken, const Selectable& selectable) {
    std::unordered_set<EntityId> held(picked.begin(), picked.end());
    held.reserve(picked.size() + taken.size());
    for (EntityId id : taken)
        if ((!selectable || selectable(id)) && held.insert(id).second)
            picked.push_back(id);
}

} // namespace qv::standin
