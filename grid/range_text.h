#pragma once
// Ranges of the grid as clipboard text, as spreadsheets put them there: cells separated by TAB, every row ended by
// CR LF, a cell that holds TAB, CR or LF or opens with a double quote quoted (its quotes doubled). Pasted text is
// read the same way: LF-separated lines of TAB-separated fields, where a field that opens with a double quote may
// hold TAB, CR, LF and doubled quotes.
#include "base/geometry.h"
#include "base/ustring.h"

#include <vector>

namespace qv {

class StringGrid;

// The cells of the rectangle, row by row; a merged field gives its text in its top-left cell and nothing in the
// others.
UString RangeText(const StringGrid& grid, const GridRect& range);

// The fields of one pasted line; none for an empty line.
using ClipboardLine = std::vector<UString>;

// "" gives no line; a TAB at the end of the text gives an empty last field; CRs outside quotes are dropped; a
// quoted field runs to the next single quote ("" stands for one, without a closing quote it runs to the end),
// and text after the closing quote up to the next separator is a field of its own. A final line that holds only
// characters up to the space is not part of the block.
std::vector<ClipboardLine> ReadClipboardLines(std::u16string_view text);

// Writes the block once from the range's top-left cell, then repeats each of its lines every N rows (N lines in
// the block) while the repetition stays within the range's bottom row. A final blank line is not part of the
// block; an empty line leaves its grid row alone. Writes outside the grid are dropped; returns how many.
int PasteText(StringGrid& grid, const GridRect& range, std::u16string_view text);
// The same for lines already split into fields, such as the rows of an HTML table.
int PasteLines(StringGrid& grid, const GridRect& range, const std::vector<ClipboardLine>& lines);

// True when the text is one cell's plain text, perhaps ended by one line break: no TAB, no further line break
// and no opening quote. Pasted into an open cell editor such a text goes where the editor's caret is.
bool IsOneCellText(std::u16string_view text);

// Empties the texts of the rectangle; object references stay. A merged field is emptied when the rectangle holds
// its top-left cell, and its other cells are left alone, as in pasting.
void ClearRange(StringGrid& grid, const GridRect& range);

// From the first non-fixed cell to the last cell.
GridRect DataRange(const StringGrid& grid);

} // namespace qv
