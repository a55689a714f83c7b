#pragma once
// Which texts a new text may be copied from. A new text takes everything but its characters and its place from a
// text of its column, so only a text the table really holds qualifies: one of rows 2 and below (row 1 is often a
// header drawn in another style) whose anchor lies inside a cell. The view of what 更新 would do asks the same
// question, so that it never promises a text the update cannot make.
//
// Single-line texts and paragraph texts (MTEXT) of a column are references alike: a new text copies the nearest,
// whichever kind it is, since in a mixed column the nearest text is still the one most like the new one. Only a
// text with a line break or a tab, which a single-line text cannot hold, looks for the nearest paragraph text.
#include "grid/string_grid.h"
#include "table/drawing_records.h"

#include <cstdint>
#include <optional>

namespace qv {

constexpr int kFirstReferenceRow = 2;

// A text a new one is copied from: its id, its TextList entry and the edge indexes of the cell holding its anchor.
struct ReferenceText {
    std::int64_t id = 0;
    int textIndex = -1;
    int colSpan = -1;
    int rowSpan = -1;
    TextKind kind = TextKind::Text;
};

// The text of cell (col, row) as a reference, given the TextList entry its id finds (-1 for none); none when
// the cell is above the reference rows, holds no id or its text's anchor lies in no cell.
std::optional<ReferenceText> ReferenceInCell(const StringGrid& grid, const DrawingData& data, int col, int row,
                                             int textIndex);

// Whether a new text of this content needs a paragraph text to copy.
bool NeedsParagraphReference(const UString& text);

} // namespace qv
