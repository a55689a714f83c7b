/*
 * Converts a text in one pass from left to right. At each position it tries a "\U+" escape, then
 * two of them forming a surrogate pair, then a "%%" code, and otherwise copies one unit. What has
 * been produced is not scanned again: "\U+0025%c" gives "%%c", not the diameter sign.
 */
#include "host/displayed_text.h"

namespace qv::host {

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

// The code unit of "\U+XXXX" (four hex digits, either case) at i; -1 when there is none.
int unicodeEscapeAt(std::u16string_view text, std::size_t i) {
    // The length check comes first, so the indexing after it stays within the text. It also covers
    // a position at the very end, which the search for a second escape can pass in.
    if (i + 7 > text.size() || text[i] != u'\\' || (text[i + 1] != u'U' && text[i + 1] != u'u') || text[i + 2] != u'+')
        return -1;
    int value = 0;
    for (std::size_t k = i + 3; k < i + 7; ++k) {
        const int digit = hexDigit(text[k]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Takes an int so that the -1 of "no escape" can be tested directly and gives false.
bool isLead(int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isTrail(int unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The character of a "%%" code at i (after the two percent signs): the diameter, degree and plus-minus signs, a
// percent sign, or three decimal digits naming a character; the over- and underline switches show nothing.
bool percentCodeAt(std::u16string_view text, std::size_t i, UString& shown, std::size_t& length) {
    if (i + 2 >= text.size() || text[i] != u'%' || text[i + 1] != u'%')
        return false;
    const char16_t code = text[i + 2];
    length = 3;
    switch (code) {
    case u'c':
    case u'C':
        shown = u"Ø";
        return true;
    case u'd':
    case u'D':
        shown = u"°";
        return true;
    case u'p':
    case u'P':
        shown = u"±";
        return true;
    case u'%':
        shown = u"%";
        return true;
    case u'o':
    case u'O':
    case u'u':
    case u'U':
        // Returns true with nothing to show, so the caller still skips the three units.
        shown.clear();
        return true;
    default:
        break;
    }
    if (i + 4 < text.size() && code >= u'0' && code <= u'9' && text[i + 3] >= u'0' && text[i + 3] <= u'9' &&
        text[i + 4] >= u'0' && text[i + 4] <= u'9') {
        // "%%065" gives unit 65, "A", and takes five units. "%%65" has too few digits and stays as
        // written.
        shown =
            UString(1, static_cast<char16_t>((code - u'0') * 100 + (text[i + 3] - u'0') * 10 + (text[i + 4] - u'0')));
        length = 5;
        return true;
    }
    return false;
}

} // namespace

UString DisplayedText(std::u16string_view text) {
    // Every escape starts with one of these two characters, so a text without them needs no scan.
    if (text.find(u'\\') == std::u16string_view::npos && text.find(u'%') == std::u16string_view::npos)
        return UString(text);
    UString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const int unit = unicodeEscapeAt(text, i);
        UString shown;
        std::size_t length = 0;
        // Half of a surrogate pair is not accepted alone. Without its partner it falls through to
        // the last branch and is shown as typed, backslash and digits included.
        if (unit >= 0 && !isLead(unit) && !isTrail(unit)) {
            out += static_cast<char16_t>(unit);
            i += 7;
        } else if (isLead(unit) && isTrail(unicodeEscapeAt(text, i + 7))) {
            // "\U+D842\U+DFB7" becomes the two units of the one character U+20BB7, and both
            // escapes, 14 units, are consumed.
            out += static_cast<char16_t>(unit);
            out += static_cast<char16_t>(unicodeEscapeAt(text, i + 7));
            i += 14;
        } else if (percentCodeAt(text, i, shown, length)) {
            out += shown;
            i += length;
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace qv::host
