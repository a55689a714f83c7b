#include "standin/drawing/window_pick.h"

#include "standin/drawing/drawn_shapes.h"

#include <algorithm>
#include <functional>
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
    // A window takes entities in drawing order, which is by ascending id as a rule. Then no taken id repeats, and
    // those already held are found by binary search in a sorted copy of the pick: a set of every id taken would
    // cost several times the pick's own memory for a window over the whole drawing.
    if (std::adjacent_find(taken.begin(), taken.end(), std::greater_equal<EntityId>()) == taken.end()) {
        std::vector<EntityId> held(picked);
        std::sort(held.begin(), held.end());
        picked.reserve(picked.size() + taken.size());
        for (EntityId id : taken)
            if ((!selectable || selectable(id)) && !std::binary_search(held.begin(), held.end(), id))
                picked.push_back(id);
        return;
    }
    std::unordered_set<EntityId> held(picked.begin(), picked.end());
    held.reserve(picked.size() + taken.size());
    for (EntityId id : taken)
        if ((!selectable || selectable(id)) && held.insert(id).second)
            picked.push_back(id);
}

} // namespace qv::standin
