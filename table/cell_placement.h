#pragma once
// Lays the texts of a table into the main grid: one row and column per edge, header numbers, the last text of
// a cell winning it, and column widths that follow the drawing.
#include "grid/string_grid.h"
#include "table/drawing_records.h"

#include <functional>

namespace qv {

// Whether the data make a table the grid can show (and the update can work on).
bool HasTable(const DrawingData& data);

// Does nothing (and returns false) without a table; textWidth gives a text's pixel width in the grid's font.
bool FillMainGrid(StringGrid& grid, const DrawingData& data, const std::function<int(const UString&)>& textWidth);

} // namespace qv
