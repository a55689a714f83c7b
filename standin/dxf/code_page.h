#pragma once
// Which character set a DXF file's strings are in. From AC1021 on it is always UTF-8; before, the header's
// $DWGCODEPAGE says, and a file without one is examined.
#include <optional>
#include <string>
#include <string_view>

namespace qv::standin {

// The ICU converter for a $DWGCODEPAGE value such as "ANSI_932", "ansi_1252", "dos932" or "ISO8859_5"; none when
// unknown, as "ASCII" is: writers put it in files whatever bytes their texts hold.
std::optional<std::string> converterForCodePage(std::string_view codePage);

// The converter for an --encoding name: a $DWGCODEPAGE value or any name ICU knows; none when neither.
std::optional<std::string> converterForName(std::string_view name);

// For a file that declares no code page: UTF-8 when every non-ASCII byte forms valid UTF-8; Shift-JIS (Windows
// code page 932) when every line with non-ASCII bytes is valid code page 932 and at least one character is a
// double-byte one with a lead byte 0x81-0x9F (kana, the common kanji, full-width symbols); Windows-1252
// otherwise, the code page of most files without a declaration.
std::string detectUndeclaredEncoding(std::string_view bytes);

// The same examination over a file given in parts, each of whole lines.
class EncodingGuess {
public:
    void feed(std::string_view lines);
    std::string result() const;
    bool anyNonAscii() const { return anyHigh_; }

private:
    bool utf8_ = true;
    bool shiftJis_ = true;
    bool anyHigh_ = false;
    int commonPairs_ = 0;
};

// The $DWGCODEPAGE value that declares a converter's character set, none for one that has no such name.
std::optional<std::string> codePageForConverter(std::string_view converter);

bool isUtf8Version(std::string_view acadVersion);

} // namespace qv::standin
