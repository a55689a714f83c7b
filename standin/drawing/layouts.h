#pragma once
// The spaces a drawing is drawn in besides the model, and the layouts (the host's tabs) that show them.
#include "standin/drawing/entity.h"

#include <optional>
#include <vector>

namespace qv::standin {

// A paper space: the block that holds its entities, and where entities copied into that block go.
struct PaperSpace {
    UString blockName;
    // Where the block's ENDBLK begins; none for the active paper space while its block was not read, whose
    // entities lie in ENTITIES anyway.
    std::optional<std::size_t> blockEnd;
};

// A tab of the host beside the model: its name and the space it shows.
struct Layout {
    UString name;
    SpaceIndex space = kActivePaperSpace;
};

// The name the model's tab has.
inline const UString kModelLayoutName = u"Model";

// Whether an entity is drawn in the space, and not erased.
inline bool liveInSpace(const Entity& entity, SpaceIndex space) {
    return entity.live() && entity.space == space;
}

} // namespace qv::standin
