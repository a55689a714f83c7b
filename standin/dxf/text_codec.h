#pragma once
// Strings of a DXF file as the file stores them and as the drawing holds them. Besides the character set, DXF
// escapes characters in two ways: "\U+XXXX" for a character the code page cannot hold, and a caret for control
// characters ("^J" is a line feed, "^ " a caret). An escape of half a surrogate pair names no character: it stays
// as the text it is, so that writing the text again gives the same escape.
#include "base/ustring.h"
#include "standin/drawing/text_decoder.h"

#include <string>
#include <string_view>

struct UConverter;

namespace qv::standin {

// How characters beyond ASCII are written: in the file's character set where it has them, or all as escapes. A
// file whose character set is guessed from its bytes is read by guessing again, and new bytes can tip that guess;
// escapes are ASCII and read alike in every reader.
enum class NonAscii { Native, Escaped };

class TextCodec : public TextDecoder {
public:
    // An ICU converter name, or "UTF-8". Throws std::invalid_argument when ICU has no such converter.
    explicit TextCodec(const std::string& name, NonAscii nonAscii = NonAscii::Native);
    ~TextCodec() override;
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    UString decode(std::string_view raw) const override;
    std::string encode(std::u16string_view text) const;

private:
    UString toUnicode(std::string_view raw) const;
    std::string fromUnicode(std::u16string_view text) const;
    // Appends one character (a code unit or a surrogate pair) in the file's character set; false when it has none.
    bool appendNative(std::string& out, std::u16string_view character) const;

    UConverter* converter_ = nullptr; // null for UTF-8
    NonAscii nonAscii_;
};

// Whether ICU can convert with the named converter.
bool converterExists(const std::string& name);

} // namespace qv::standin
