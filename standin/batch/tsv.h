#pragma once
// Tab-separated cell texts in UTF-8, one record per grid row, each ended by LF. A field holding a TAB, CR or LF or
// beginning with a double quote is quoted, its inner quotes doubled; reading accepts CR LF record ends too. The
// text begins with a byte order mark only when its first cell begins with U+FEFF or a cell holds a NUL.
#include "base/ustring.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::standin {

using TsvRows = std::vector<std::vector<UString>>;

std::string formatTsv(const TsvRows& rows);
// The same text written as it is made, for a table too large to hold a second time: cell(row, column) gives the
// fields of a table of rows x columns.
using TsvCell = std::function<const UString&(std::size_t row, std::size_t column)>;
void writeTsv(std::ostream& out, std::size_t rows, std::size_t columns, const TsvCell& cell);

class TsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fields of a decoded TSV text (see tsv_encoding.h). Throws TsvError naming the record for a quoted field that
// is not closed or is followed by other text.
TsvRows parseTsv(std::u16string_view text);

// The same reading with another field separator (CSV quotes its fields the same way).
TsvRows parseSeparated(std::u16string_view text, char16_t separator);

} // namespace qv::standin
