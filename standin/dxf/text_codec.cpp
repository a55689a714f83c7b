/*
 * Turns the raw bytes of a DXF string value into UTF-16 and back, in two layers: the character
 * set, and the escapes that sit on top of it. Reading runs the character set first and then
 * resolves the escapes in one pass over the UTF-16 text; writing puts the caret escapes in first
 * and then converts character by character, falling back to "\U+XXXX". ASCII passes unchanged
 * through the character set step both ways. The ICU converter is shared, mutable state even behind
 * const methods, so one codec must not be used by two threads at once.
 */
#include "standin/dxf/text_codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <stdexcept>

namespace qv::standin {

namespace {

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// "\U+XXXX" with exactly four hex digits in either case, as AutoCAD and other writers produce them.
bool unicodeEscapeAt(std::u16string_view text, std::size_t i, char16_t& decoded) {
    // The length test comes first, so a caller may pass an index past the end, as unescape does
    // with i + 7.
    if (i + 7 > text.size() || text[i] != u'\\' || (text[i + 1] != u'U' && text[i + 1] != u'u') || text[i + 2] != u'+')
        return false;
    int value = 0;
    for (std::size_t k = i + 3; k < i + 7; ++k) {
        const int digit = hexDigit(text[k]);
        if (digit < 0)
            return false;
        // For "\U+8868" the value runs 8, 136, 2182, 34920, which is 0x8868; four digits cannot
        // exceed a char16_t.
        value = value * 16 + digit;
    }
    decoded = static_cast<char16_t>(value);
    return true;
}

UString unescape(UString text) {
    if (text.find(u'\\') == UString::npos && text.find(u'^') == UString::npos)
        return text;
    UString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t decoded, trail;
        // A lone surrogate escape fails this test and the next, so its backslash is copied below
        // and the rest follows as plain text.
        if (unicodeEscapeAt(text, i, decoded) && !U16_IS_SURROGATE(decoded)) {
            out += decoded;
            // Six here and one from the loop pass the seven units of the escape; a pair of escapes
            // takes 13 and one, fourteen.
            i += 6;
        } else if (unicodeEscapeAt(text, i, decoded) && U16_IS_LEAD(decoded) && unicodeEscapeAt(text, i + 7, trail) &&
                   U16_IS_TRAIL(trail)) {
            out += decoded;
            out += trail;
            i += 13;
        } else if (text[i] == u'^' && i + 1 < text.size() && text[i + 1] == u' ') {
            out += u'^';
            ++i;
        } else if (text[i] == u'^' && i + 1 < text.size() && text[i + 1] >= u'@' && text[i + 1] <= u'_') {
            // "^I" gives 0x49 - 0x40 = 9, a tab. A caret before any other character, or at the
            // end, is kept as it stands.
            out += static_cast<char16_t>(text[i + 1] - u'@');
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A DXF value is one line: control characters go as carets, and so a caret itself must be escaped.
UString escapeCarets(std::u16string_view text) {
    UString out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c < 0x20) {
            out += u'^';
            out += static_cast<char16_t>(c + u'@');
        } else if (c == u'^') {
            out += u"^ ";
        } else {
            out += c;
        }
    }
    return out;
}

void appendUnicodeEscape(std::string& out, char16_t c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kDigits[(c >> shift) & 0xF];
}

// ICU's own stop callback lets default-ignorable characters (zero-width joiners, variation selectors, byte order
// marks) vanish without a word; these must stop the conversion like any other, so that they go as escapes.
void U_CALLCONV stopOnEveryCharacter(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                                     UConverterCallbackReason, UErrorCode*) {}

// Expects a character from 0x80 up that is no surrogate: ASCII would come out as two bytes here,
// so fromUnicode deals with both before calling. U+8868 becomes E8 A1 A8.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

bool isAscii(std::string_view raw) {
    for (char c : raw)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

bool converterExists(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.c_str(), &status);
    if (converter)
        ucnv_close(converter);
    return U_SUCCESS(status);
}

TextCodec::TextCodec(const std::string& name, NonAscii nonAscii) : nonAscii_(nonAscii) {
    // A null converter_ is the mark for UTF-8 that the other methods test.
    if (name == "UTF-8")
        return;
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status))
        throw std::invalid_argument("unknown text encoding \"" + name + "\"");
    // Characters the code page lacks must fail the conversion so that they can be written as escapes.
    ucnv_setFromUCallBack(converter_, stopOnEveryCharacter, nullptr, nullptr, nullptr, &status);
}

TextCodec::~TextCodec() {
    if (converter_)
        ucnv_close(converter_);
}

UString TextCodec::toUnicode(std::string_view raw) const {
    if (isAscii(raw))
        return UString(raw.begin(), raw.end());
    // UTF-8 never yields more UTF-16 units than it has bytes; the extra unit is room for the
    // terminator ICU writes, which length leaves out.
    UString out(raw.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    if (!converter_) {
        u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                             raw.data(), static_cast<int32_t>(raw.size()), 0xFFFD, nullptr, &status);
    } else {
        ucnv_resetToUnicode(converter_);
        length = ucnv_toUChars(converter_, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                               raw.data(), static_cast<int32_t>(raw.size()), &status);
    }
    // A failed conversion gives an empty string; malformed UTF-8 is no failure, as it turns into
    // U+FFFD above.
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

bool TextCodec::appendNative(std::string& out, std::u16string_view character) const {
    if (!converter_) {
        appendUtf8(out, character.size() == 2 ? U16_GET_SUPPLEMENTARY(character[0], character[1]) : character[0]);
        return true;
    }
    char buffer[16];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter_);
    const int32_t length =
        ucnv_fromUChars(converter_, buffer, sizeof buffer, reinterpret_cast<const UChar*>(character.data()),
                        static_cast<int32_t>(character.size()), &status);
    // Nothing has been appended to out at this point, so the caller can write the escape instead.
    if (U_FAILURE(status))
        return false;
    out.append(buffer, static_cast<std::size_t>(length));
    return true;
}

std::string TextCodec::fromUnicode(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        const bool pair = U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]);
        const std::size_t units = pair ? 2 : 1;
        // Half a surrogate pair is no character any encoding holds; its escape at least keeps it.
        const bool lone = U16_IS_SURROGATE(c) && !pair;
        // The order matters: appendNative writes to out as it succeeds, so it must run last, and
        // only for a whole character that may go natively. A pair that fails goes as two escapes,
        // U+E0100 as "\U+DB40\U+DD00", which unescape joins again.
        if (lone || nonAscii_ == NonAscii::Escaped || !appendNative(out, text.substr(i, units)))
            for (std::size_t k = 0; k < units; ++k)
                appendUnicodeEscape(out, text[i + k]);
        i += units;
    }
    return out;
}

UString TextCodec::decode(std::string_view raw) const {
    // Escapes are sought only after conversion, because in a double-byte code page a trail byte
    // can equal a backslash or caret: in Shift_JIS 表 is 95 5C.
    return unescape(toUnicode(raw));
}

std::string TextCodec::encode(std::u16string_view text) const {
    return fromUnicode(escapeCarets(text));
}

} // namespace qv::standin
