#pragma once
// Table objects (ACAD_TABLE) in DXF. The reader takes from the AcDbTable subclass: the insertion point (10/20/30,
// of the AcDbBlockReference subclass) and the block name (2), the direction (11/21/31), the row and column counts
// (the first 91 and 92) with their heights (141) and widths (142), and per cell (each begins at 171, the cell
// type, 1 for text): 175 and 176, the columns and rows a merged cell spans, 140 its text height, and its text:
// the groups 2 (pieces of 250 characters) and 1, or in files from R2007 on the value record between 301
// CELL_VALUE and 304 ACVALUE_END with its flags 93, data type 90, text 1 (2 and 3 pieces) and display string 302.
// Every other group is kept as it is; the anonymous block the table is drawn by is kept as drawn.
#include "standin/drawing/drawing.h"
#include "standin/dxf/text_codec.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv::standin {

// The table the tags at span hold; none when they are no table the host can read (no rows, or fewer cells than
// rows times columns).
std::optional<TableShape> readAcadTable(std::string_view bytes, SourceSpan span, const std::string& file,
                                        const TextCodec& codec);

// Reads every ACAD_TABLE entity of the drawing into its table.
void readAcadTables(Drawing& drawing, const std::string& file, const TextCodec& codec);

// The table's tags with the text groups of each edited cell written anew and nothing else changed: an emptied
// cell of a value record is marked empty (93 bit 1, data type 0) and a filled one a string (data type 4).
std::string rewriteAcadTable(std::string_view bytes, SourceSpan span, const TableShape& table, const TextCodec& codec,
                             const std::string& lineEnd);

} // namespace qv::standin
