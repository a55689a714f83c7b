#pragma once
// The texts a column already holds, offered for its current cell.
#include "base/ustring.h"

#include <functional>
#include <vector>

namespace qv {

class StringGrid;

// The distinct texts of the column below its header (row 1, the table's top row, which names the column and is
// nothing to type into a cell), from the first non-fixed row down, in the order they first appear. Texts
// that are empty once blanks and control characters are trimmed are left out; duplicates are told apart
// exactly, letter case and untrimmed blanks included.
std::vector<UString> ColumnCandidates(const StringGrid& grid, int col);

// compare answers like a three-way comparison; texts it calls equal keep no defined order.
void SortCandidates(std::vector<UString>& candidates,
                    const std::function<int(const UString&, const UString&)>& compare);

} // namespace qv
