#pragma once
// A table object read whole: it brings its own rows, columns and merged ranges, so it is not cut into a lattice
// of segments. Its lattice is laid out from its column widths and row heights, and every cell that shows a text
// (a merged range's top-left one) gets a record, an empty cell too, so that typing into it needs no text to copy.
#include "host/automation.h"
#include "table/drawing_records.h"

namespace qv {

// The object id a table cell's record holds (drawing_records.h).
std::int64_t TableCellId(int row, int col, int columns);

// The drawing data of the table: lattice, one record per shown cell (its text as the grid shows it, its
// content as the host gave it) and the merged ranges as grid fields.
DrawingData NativeTableData(host::ObjectId tableId, const host::TableReading& table);

} // namespace qv
