/*
 * Qualifies a cell's text as a source for copying and locates its anchor among the table's edges.
 */
#include "writeback/reference_text.h"

#include "table/grid_lines.h"
#include "writeback/block_texts.h"
#include "writeback/single_line_text.h"

namespace qv {

std::optional<ReferenceText> ReferenceInCell(const StringGrid& grid, const DrawingData& data, int col, int row,
                                             int textIndex) {
    const std::int64_t id = grid.object(col, row);
    // textIndex is tested before it becomes a subscript: cast to size_t, -1 would read far outside
    // TextList.
    if (row < kFirstReferenceRow || id == 0 || textIndex < 0)
        return std::nullopt;
    // An attribute or a block's own text cannot be copied into a text of the drawing's own.
    if (!CopiesAsReference(data.TextList[static_cast<std::size_t>(textIndex)].kind))
        return std::nullopt;
    const Point& base = data.TextList[static_cast<std::size_t>(textIndex)].base;
    const int cx = ColSpanIndex(data.ColEdges, base[0]);
    const int ry = RowSpanIndex(data.RowEdges, base[1]);
    if (cx < 0 || ry < 0)
        return std::nullopt;
    // cx and ry count from 0 while grid cells count from 1, so spans (0, 1) mean cell (1, 2).
    return ReferenceText{id, textIndex, cx, ry, data.TextList[static_cast<std::size_t>(textIndex)].kind};
}

bool NeedsParagraphReference(const UString& text) {
    return !FitsSingleLineText(text);
}

} // namespace qv
