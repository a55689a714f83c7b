#pragma once
// Table objects (ACAD_TABLE) in DXF. The reader takes from the AcDbTable subclass: the insertion point (10/20/30,
// of the AcDbBlockReference subclass) and the block name (2), the direction (11/21/31), the row and column counts
// (the first 91 and 92) with their heights (141) and widths (142), and per cell (each begins at 171, the cell
// type, 1 for text): 175 and 176, the columns and rows a merged cell spans, 140 its text height, and its text:
// the groups 2 (pieces of 250 characters) and 1, or in files from R2007 on the value record between 301
// CELL_VALUE and 304 ACVALUE_END with its flags 93, data type 90, text 1 (2 and 3 pieces) and display string 302.
// Every other group is kept as it is. The second copy of the cells in a TABLECONTENT object (table_content.h)
// and the table's anonymous block (table_block.h) are kept in step with an edit.
#include "standin/drawing/drawing.h"
#include "standin/dxf/table_content.h"
#include "standin/dxf/text_codec.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::standin {

// The table the tags at span hold; none when they are no table the host can read (no rows, or fewer cells than
// rows times columns).
std::optional<TableShape> readAcadTable(std::string_view bytes, SourceSpan span, const std::string& file,
                                        const TextCodec& codec);

// Reads every ACAD_TABLE entity of the drawing into its table, with its copy of the cells among the objects and
// its anonymous block tied to it where they can be.
void readAcadTables(Drawing& drawing, const std::string& file, const TextCodec& codec, const TableObjectIndex& objects);

// The table's tags with the text groups of each edited cell written anew and nothing else changed: an emptied
// cell of a value record is marked empty (93 bit 1, data type 0) and a filled one a string (data type 4).
std::string rewriteAcadTable(std::string_view bytes, SourceSpan span, const TableShape& table, const TextCodec& codec,
                             const std::string& lineEnd);

// A replacement of the bytes [begin, end) of a drawing.
struct TagEdit {
    std::size_t begin, end;
    std::string text;
};

// A text as a cell holds it: pieces of 250 characters in group 2 (an MTEXT's in 3), the last in group 1.
std::string textGroups(const UString& content, const TextCodec& codec, const std::string& lineEnd, int pieceCode = 2);
// The edits that write content into a cell's text groups, and for a value record into its flags, data type and
// display string as well.
void valueRecordEdits(std::string_view bytes, const TableCellSource& source, const UString& content,
                      const TextCodec& codec, const std::string& lineEnd, std::vector<TagEdit>& edits);
// The bytes of span with the edits (which lie inside it and do not overlap) made.
std::string withEdits(std::string_view bytes, SourceSpan span, std::vector<TagEdit> edits);
// One tag as the file lays tags out: the code right-aligned in three characters, then the value.
std::string tagLines(int code, std::string_view value, const std::string& lineEnd);
// The integer tag at span with a new value, padded to the width the file gave it.
std::string withIntegerValue(std::string_view bytes, const TagSpan& span, long long value);

} // namespace qv::standin
