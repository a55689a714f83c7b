#pragma once
// The file of cell texts that extract writes and apply reads, in the format its name ends with: .csv (see
// csv_table.h), .xlsx (see xlsx_table.h), anything else tab-separated text (see tsv.h).
#include "base/geometry.h"
#include "standin/batch/tsv.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::standin {

enum class TableFormat { Tsv, Csv, Xlsx };

TableFormat tableFormatOf(const std::string& path);
// Whether the name ends in .tsv, .txt, .csv or .xlsx: extract writes no other file, so that a drawing named by
// mistake is never overwritten with its cells.
bool namesTableFile(const std::string& path);

class TableFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error; // "FILE: reason"
};

// Writes the data cells as replaceFile does. widthPixels: the grid's column widths, kept by a workbook.
// csvEncoding: a converter name for a .csv file; none for UTF-8 with a byte order mark. merged: ranges of cells
// (rows and columns from 0) a workbook shows as one cell; text files have no such thing and hold the range's text
// in its top-left cell.
void writeTableFile(const std::string& path, const TsvRows& rows, const std::vector<int>& widthPixels,
                    const std::optional<std::string>& csvEncoding, const std::vector<GridRect>& merged = {});

// The cells of the file (a workbook's first sheet). encoding: the converter of a text file, or none to examine
// its bytes (see tsv_encoding.h).
TsvRows readTableFile(const std::string& path, const std::optional<std::string>& encoding);

// In a spreadsheet an empty cell and no cell are the same: it saves a table whose last rows or columns are empty
// without them, and reads a sheet as the rectangle of its cells. Gives the rows rowCount rows of colCount cells
// where only empty cells are missing or left over; a non-empty cell outside the shape stays, to be refused.
void fitToShape(TsvRows& rows, std::size_t rowCount, std::size_t colCount);

} // namespace qv::standin
