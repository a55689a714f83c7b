#pragma once
// The block definitions of a drawing (its BLOCKS section): each block's base point and entities, which its
// references draw. The entities of all blocks are held in one drawing of their own, apart from the drawing's
// space: nothing picks them, and they are written back as the file has them.
#include "standin/drawing/drawing.h"

#include <vector>

namespace qv::standin {

struct BlockDefinition {
    UString name;
    Point base{};
    std::vector<EntityId> members; // in the order of the file
};

struct BlockTable {
    Drawing entities;
    std::vector<BlockDefinition> definitions;

    // By name, as the host compares names: without regard to the case of Latin letters.
    const BlockDefinition* find(const UString& name) const;
};

} // namespace qv::standin
