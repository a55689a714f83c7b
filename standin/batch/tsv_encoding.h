#pragma once
// The character set of an edited TSV file. Spreadsheets save tab-delimited text as UTF-8 with or without a byte
// order mark, as UTF-16 with one ("Unicode text"), or, on Japanese Windows, as Shift-JIS. Anything that is not
// text in the file's encoding is refused rather than turned into replacement characters that would then be
// written into the drawing as if the user had typed them.
#include "base/ustring.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv::standin {

class TsvEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The converter for a --tsv-encoding name ("UTF-8", "UTF-16", "UTF-16LE", "UTF-16BE", "Shift_JIS", a code page
// such as "ANSI_932", or any name ICU knows); none when unknown.
std::optional<std::string> tsvConverterForName(std::string_view name);

// The text of the file's bytes without the encoding's byte order mark (once: a second one is the first cell's
// own). encoding: a converter from tsvConverterForName, or none to examine the bytes: a byte order mark decides,
// else UTF-8 when the bytes are valid UTF-8, else Shift-JIS when they are valid Shift-JIS.
// Throws TsvEncodingError naming the file, the line and the byte offset of the first byte that is not text.
UString decodeTsvText(std::string_view bytes, const std::string& fileName, const std::optional<std::string>& encoding);

} // namespace qv::standin
