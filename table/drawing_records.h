#pragma once
// What an acquisition reads from the drawing and the table edges derived from it.
#include "base/geometry.h"
#include "base/ustring.h"

#include <cstdint>
#include <vector>

namespace qv {

struct TVntLine {
    Point st{};
    Point ed{};
};

struct TVntText {
    Point base{};          // the anchor point: finds the text's cell, and places new texts copied from it
    std::int32_t code = 0; // the host's alignment code
    UString sText;         // the text as last read or written
    std::int64_t objID = 0;
};

using TDblAry = std::vector<double>;

// The drawing data of one main window: replaced by acquisitions, kept in step by updates.
struct DrawingData {
    std::vector<TVntLine> LineList;
    std::vector<TVntText> TextList;
    TDblAry ColEdges; // X of the vertical lines, ascending
    TDblAry RowEdges; // Y of the horizontal lines, descending
};

} // namespace qv
