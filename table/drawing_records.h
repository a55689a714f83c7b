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

// A single-line text (TEXT), a paragraph text (MTEXT) or a cell of a table object: the grid shows them the same
// way, and the kind says how a text is written back. A block reference's attribute is written as a single-line
// text, but never erased; a text inside a block definition is shown and never written, since every reference of
// the block draws it.
enum class TextKind : std::uint8_t { Text, MText, Attribute, BlockText, TableCell };

struct TVntText {
    Point base{};          // the anchor point: finds the text's cell, and places new texts copied from it
    std::int32_t code = 0; // the host's alignment code; a paragraph text's attachment point
    UString sText;         // the text as last read or written; a paragraph text's characters, "\n" between lines
    std::int64_t objID = 0;
    TextKind kind = TextKind::Text;
    UString content; // a paragraph text's or table cell's content with its codes, as last read or written
    // A table cell's table (its ObjectID) and its row and column there, from 0. The cell's own objID is a number
    // below 0 that no entity has, one for each cell, so that the grid and the index tell the cells apart.
    std::int64_t tableID = 0;
    std::int32_t tableRow = 0;
    std::int32_t tableCol = 0;
};

using TDblAry = std::vector<double>;

// The drawing data of one main window: replaced by acquisitions, kept in step by updates.
struct DrawingData {
    std::vector<TVntLine> LineList;
    std::vector<TVntText> TextList;
    TDblAry ColEdges; // X of the vertical lines, ascending
    TDblAry RowEdges; // Y of the horizontal lines, descending
    // Grid cells (data cells from 1) that no drawn line separates, as FindMergedCells finds them.
    std::vector<GridRect> MergedCells;
};

} // namespace qv
