#pragma once
// Cell texts as an Excel workbook (.xlsx). Written by libxlsxwriter, read by liborcus: each does one direction and
// is kept by people who follow what Excel and LibreOffice write, so the program carries no ZIP or XML of its own.
#include "base/geometry.h"
#include "standin/batch/tsv.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv::standin {

class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error; // "FILE: reason"
};

struct XlsxSheet {
    std::string name;
    TsvRows rows;                 // from A1, every text a string cell
    std::vector<int> widthPixels; // of the first columns, as the grid shows them; none for the default
};

// Writes the workbook to path as replaceFile does: complete or not at all. Throws XlsxError naming the file and
// the reason (a sheet name Excel refuses, a text longer than a cell holds, a disk that is full).
// merged: for each sheet in turn, ranges (rows and columns from 0) written as merged cells, each holding the text
// of its top-left cell; sheets past its end have none.
void writeXlsx(const std::string& path, const std::vector<XlsxSheet>& sheets,
               const std::vector<std::vector<GridRect>>& merged = {});

// Every sheet of the workbook in its order, each with its cells from A1 (the used range, so trailing empty rows
// and columns are left out) and the widths of its columns. Numbers read as their shortest decimal text, true and false
// as TRUE and FALSE, and a formula as the value it last gave. Throws XlsxError naming the file when it is no workbook.
std::vector<XlsxSheet> readXlsx(std::string_view bytes, const std::string& fileName);

} // namespace qv::standin
