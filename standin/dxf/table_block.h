#pragma once
// The anonymous block (*T..., group 2 of the table entity) that most other programs show a table by, kept true to
// the edited cells. Each MTEXT of the block is tied to the cell whose rectangle holds its insertion point (10/20),
// the rectangles laid out from the table's corner, direction, row heights and column widths in the block's
// coordinates: the table's own frame from the block's base point, or that frame turned by the table's direction,
// or the drawing's coordinates from the insertion point, whichever holds every text of the block. An edited
// cell's text (groups 3 and 1 of its MTEXT) is written anew, an emptied one keeps its MTEXT with an empty text, and
// a filled cell the block draws no text for gets a new MTEXT, centred in it, with the next handle of the drawing.
// A block that cannot be tied this way (texts outside every cell, two in one cell, single-line TEXT in a cell) is
// left as drawn: it shows the cells as they were until a CAD program draws the table anew.
#include "standin/drawing/drawing.h"
#include "standin/dxf/acad_table.h"
#include "standin/dxf/text_codec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv::standin {

// Ties the table's cells to the texts of its block (TableShape::block).
void matchTableBlock(const Drawing& drawing, TableShape& table);

// The edits of the drawing's bytes that draw the table's edited cells in its block.
void tableBlockEdits(const Drawing& drawing, const TableShape& table, const TextCodec& codec,
                     const std::string& lineEnd, std::uint64_t& nextHandle, std::vector<TagEdit>& edits);

// What a written drawing leaves out of date: one line for each edited table whose block stays as drawn.
std::vector<UString> tableWriteNotes(const Drawing& drawing);

} // namespace qv::standin
