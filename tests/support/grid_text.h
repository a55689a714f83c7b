#pragma once
// Grids written and read as rows of texts, so that a test shows the table it means.
#include "grid/string_grid.h"

#include <string>
#include <vector>

namespace qv::testing {

using TextRows = std::vector<std::vector<std::u16string>>;

// Resizes the grid to the rows given (all rows as wide as the first) and writes every cell, headers included.
inline void setRows(StringGrid& grid, const TextRows& rows) {
    grid.setRowCount(static_cast<int>(rows.size()));
    grid.setColCount(static_cast<int>(rows.front().size()));
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            grid.setCell(c, r, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
}

inline TextRows rowsOf(const StringGrid& grid) {
    TextRows rows(static_cast<std::size_t>(grid.RowCount()));
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            rows[static_cast<std::size_t>(r)].push_back(grid.cell(c, r));
    return rows;
}

// A 4 x 3 table with headers: data cells a b c / d e f.
inline const TextRows kSmallTable = {{u"", u"1", u"2", u"3"}, {u"1", u"a", u"b", u"c"}, {u"2", u"d", u"e", u"f"}};

} // namespace qv::testing
