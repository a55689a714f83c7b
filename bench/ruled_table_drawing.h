#pragma once
// A large table as a DXF file for the benchmarks: cells of 10 x 5 drawing units, each ruled by its own bottom and
// right line and holding one text "R<row>C<column>"; the left and top borders run the table's length. The table's
// top-left corner is the origin.
#include <string>

namespace qv::bench {

void writeRuledTable(const std::string& path, long rows, long columns);

} // namespace qv::bench
