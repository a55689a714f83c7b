#pragma once
// A table object (ACAD_TABLE): rows and columns of cells, each holding a paragraph text's content, some joined
// into merged ranges. The drawing keeps the table's tags as they are; this is what the host reads of them and
// where in them each cell's text lies, so that an edit rewrites only that cell's text.
#include "base/geometry.h"
#include "base/ustring.h"
#include "standin/drawing/entity.h"

#include <cstddef>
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

struct TableShape {
    Point insertion{};        // top-left corner
    Point direction{1, 0, 0}; // along the rows
    int rows = 0;
    int columns = 0;
    std::vector<double> rowHeights;
    std::vector<double> columnWidths;
    std::vector<TableCell> cells; // row by row
    UString blockName;            // the anonymous block (*T...) that draws the table as the file has it

    TableCell& cell(int row, int col) { return cells[static_cast<std::size_t>(row * columns + col)]; }
    const TableCell& cell(int row, int col) const { return cells[static_cast<std::size_t>(row * columns + col)]; }
    // The block shows the cells as the file had them: an edited table is drawn from its cells, and the host that
    // opens the written file draws it anew from them.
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
