#pragma once
// Ranges of the grid as clipboard text: cells separated by TAB, every row ended by CR LF; pasted text is read as
// LF-separated lines of TAB-separated pieces, with double-quoted pieces that may hold separators.
#include "base/geometry.h"
#include "base/ustring.h"

#include <vector>

namespace qv {

class StringGrid;

// The cells of the rectangle, unquoted, row by row.
UString RangeText(const StringGrid& grid, const GridRect& range);

// Splits at one separator character. "" gives no piece; a separator at the end gives an empty last piece; a
// piece opening with a double quote runs to the next single quote ("" stands for one), and text after that
// closing quote up to the next separator is a piece of its own.
std::vector<UString> SplitPieces(std::u16string_view text, char16_t separator);

// Writes the block once from the range's top-left cell, then repeats each of its lines every N rows (N lines in
// the block) while the repetition stays within the range's bottom row. A final blank line is not part of the
// block; an empty line leaves its grid row alone. Writes outside the grid are dropped.
void PasteText(StringGrid& grid, const GridRect& range, std::u16string_view text);

// Empties the texts of the rectangle; object references stay.
void ClearRange(StringGrid& grid, const GridRect& range);

// From the first non-fixed cell to the last cell.
GridRect DataRange(const StringGrid& grid);

} // namespace qv
