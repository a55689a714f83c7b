#pragma once
// How every view marks a cell that the update has yet to write, so that the shells show the same states the same
// way: a see-through tint laid over the painted cell, or a frame just inside its lines.
#include "grid/grid_input.h"

#include <cstdint>

namespace qv {

struct PendingLook {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    // How much of the colour covers the cell, 0 to 255; 0 marks nothing.
    std::uint8_t alpha = 0;
    // A frame of the colour instead of a tint.
    bool frame = false;
    // The frame drawn in dashes: a cell the update will not write, against the full frame of a failed write.
    bool dashed = false;
    // The frame's thickness in designed pixels.
    static constexpr int kFrameWidth = 2;
};

PendingLook pendingLook(PendingState state);

} // namespace qv
