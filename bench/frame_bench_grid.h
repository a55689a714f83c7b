#pragma once
// The grid both frame benchmarks scroll through, the Qt widget's and the Win32 window's: 100,000 rows of 50
// columns, every third column a kanji text, a selection in view. The same cells on both sides keep their figures
// comparable.
#include "grid/string_grid.h"

namespace qv::bench {

constexpr int kFrameBenchRows = 100000;
constexpr int kFrameBenchCols = 50;

inline void fillFrameBenchGrid(StringGrid& grid) {
    grid.beginUpdate();
    grid.setColCount(kFrameBenchCols);
    grid.setRowCount(kFrameBenchRows);
    for (int r = 0; r < kFrameBenchRows; ++r) {
        grid.setCell(0, r, decimal(r));
        for (int c = 1; c < kFrameBenchCols; ++c)
            grid.setCell(c, r, c % 3 == 0 ? u"配管継手" + decimal(r) : u"T" + decimal(r * kFrameBenchCols + c));
    }
    grid.setSelection({3, 3, 8, 12});
    grid.endUpdate();
}

} // namespace qv::bench
