#pragma once
// Cell texts as CSV the way spreadsheets exchange it (RFC 4180): fields separated by commas, records ended by
// CR LF, a field holding a comma, a double quote, CR or LF quoted with its inner quotes doubled. Excel takes a
// file without a byte order mark for the system's code page, so UTF-8 is written behind one; Excel on a
// Japanese Windows also reads and writes Shift-JIS (code page 932) without a mark.
#include "standin/batch/tsv.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace qv::standin {

class CsvEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// encoding: a converter from tsvConverterForName; none for UTF-8 with a byte order mark. Throws CsvEncodingError
// naming the first cell whose text the encoding cannot hold: a substitute character would be read back as the
// user's own text and written into the drawing.
std::string formatCsv(const TsvRows& rows, const std::optional<std::string>& encoding);

// The fields of a decoded CSV text (see tsv_encoding.h); throws TsvError as parseTsv does.
TsvRows parseCsv(std::u16string_view text);

} // namespace qv::standin
