#pragma once
// Strings of a DXF file as the file stores them and as the drawing holds them. Besides the character set, DXF
// escapes characters in two ways: "\U+XXXX" for a character the code page cannot hold, and a caret for control
// characters ("^J" is a line feed, "^ " a caret).
#include "base/ustring.h"
#include "standin/drawing/text_decoder.h"

#include <string>
#include <string_view>

struct UConverter;

namespace qv::standin {

class TextCodec : public TextDecoder {
public:
    // An ICU converter name, or "UTF-8". Throws std::invalid_argument when ICU has no such converter.
    explicit TextCodec(const std::string& name);
    ~TextCodec() override;
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    UString decode(std::string_view raw) const override;
    std::string encode(std::u16string_view text) const;

private:
    UString toUnicode(std::string_view raw) const;
    std::string fromUnicode(std::u16string_view text) const;

    UConverter* converter_ = nullptr; // null for UTF-8
};

// Whether ICU can convert with the named converter.
bool converterExists(const std::string& name);

} // namespace qv::standin
