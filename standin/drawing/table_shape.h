#pragma once
// A table object (ACAD_TABLE): rows and columns of cells, each holding a paragraph text's content, some joined
// into merged ranges. The drawing keeps the table's tags as they are; this is what the host reads of them and
// where in them each cell's text lies, so that an edit rewrites only that cell's text.
#include "base/geometry.h"
#include "base/ustring.h"
#include "standin/drawing/entity.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qv::standin {

// A byte range of the file; empty (begin == end) where a tag is absent and would go.
struct TagSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool present = false;
};

// Where a cell's text is stored. Files from R2007 on hold it in a value record (301 CELL_VALUE ... 304
// ACVALUE_END) with its flags (93), data type (90) and display string (302); older ones as the cell's own text
// groups.
struct TableCellSource {
    bool valueRecord = false;
    TagSpan text;    // the text's groups (2 pieces, then 1), or where a text would go
    TagSpan flags;   // 93
    TagSpan type;    // 90
    TagSpan display; // 302
};

struct TableCell {
    UString content;  // with its paragraph text codes
    UString original; // as the file has it
    int mergeColumns = 1;
    int mergeRows = 1;
    bool covered = false;  // lies in another cell's merged range
    bool textCell = true;  // a cell holding a block shows no text and takes none
    double textHeight = 0; // 0 where the cell leaves it to the table's style
    TableCellSource source;
};

// The second copy of the cells that files from R2007 on keep among their objects (a TABLECONTENT object, reached
// from the table through its extension dictionary), which a CAD program may read instead of the table's own.
struct TableContentCell {
    bool hasContent = false; // a cell without one (95 0) gets one when it is filled
    TableCellSource value;   // its value record, when it has one
    TagSpan count;           // 95, the number of its contents
    std::size_t end = 0;     // where its 309 LINKEDTABLEDATACELL_END begins: where a new content goes
};

enum class CopyState {
    None,      // the file keeps no second copy of this table's cells
    Matched,   // it does, cell for cell as the table holds them: an edit is written into both
    Unmatched, // it does, or may, and its cells cannot be tied to the table's: the table takes no edit
};

struct TableContentCopy {
    CopyState state = CopyState::None;
    UString problem;                     // why an unmatched copy was not tied to the table's cells
    SourceSpan span;                     // the TABLECONTENT object's tags
    std::vector<TableContentCell> cells; // row by row, as the table's
};

// The anonymous block (*T...) that most other programs show a table by: each cell's text entity in it, so that an
// edited cell is drawn there as well.
enum class BlockState { None, Matched, Unmatched };

struct TableBlock {
    BlockState state = BlockState::None;
    UString problem;                 // why an unmatched block is left as drawn
    std::vector<EntityId> cellTexts; // per cell, row by row: the block's MTEXT that draws it, or 0 for none
    Point frameOrigin{};             // the table's top-left corner in the block's coordinates
    Point frameDirection{1, 0, 0};   // its rows' direction there
    std::size_t end = 0;             // where its ENDBLK begins: where a new text goes
    std::string owner;               // the block record's handle, the owner of a new text
    std::string layer = "0";
};

struct TableShape {
    Point insertion{};        // top-left corner
    Point direction{1, 0, 0}; // along the rows
    int rows = 0;
    int columns = 0;
    std::vector<double> rowHeights;
    std::vector<double> columnWidths;
    std::vector<TableCell> cells; // row by row
    UString blockName;            // the anonymous block (*T...) that draws the table as the file has it
    TableContentCopy copy;
    TableBlock block;

    TableCell& cell(int row, int col) { return cells[static_cast<std::size_t>(row * columns + col)]; }
    const TableCell& cell(int row, int col) const { return cells[static_cast<std::size_t>(row * columns + col)]; }
    // Whether a cell differs from the file: what the block and the copy of the cells show is then out of date
    // unless they are written anew.
    bool blockStale() const {
        for (const TableCell& c : cells)
            if (c.content != c.original)
                return true;
        return false;
    }
};

// What a view draws of a table and a pick touches: its grid lines (none inside a merged range) and each cell's
// text as a paragraph text centred in the cell, drawn from the cells as they are now, edits included.
std::vector<Shape> tablePieces(const TableShape& table);

} // namespace qv::standin
