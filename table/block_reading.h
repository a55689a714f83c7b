#pragma once
// Reading a picked block reference: its visible attributes are texts of the table, and the lines, polylines and
// texts of its definition (and of the blocks that definition refers to) are ruling and texts where the reference
// draws them.
#include "base/block_placement.h"
#include "host/automation.h"
#include "table/drawing_records.h"

#include <cstdint>
#include <vector>

namespace qv {

struct BlockCounts {
    int references = 0;
    int attributes = 0; // visible attributes read
    int lines = 0;      // of the definitions
    int polylines = 0;
    int texts = 0;
    int mtexts = 0;
};

struct BlockContents {
    std::vector<TVntLine> segments;
    std::vector<TVntText> texts;
};

// References nested deeper than this are passed over: a block that refers to itself, directly or through
// others, would never end.
inline constexpr int kMaxBlockDepth = 16;

// Appends what the picked reference contributes. Texts inside definitions are given ids of their own below 0,
// counted down from nextShownOnlyId, since the same definition entity appears once for every reference.
void ReadBlockReference(host::Entity& reference, BlockContents& out, BlockCounts& counts,
                        std::int64_t& nextShownOnlyId);

} // namespace qv
