#include "standin/dxf/text_codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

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
    if (i + 7 > text.size() || text[i] != u'\\' || (text[i + 1] != u'U' && text[i + 1] != u'u') || text[i + 2] != u'+')
        return false;
    int value = 0;
    for (std::size_t k = i + 3; k < i + 7; ++k) {
        const int digit = hexDigit(text[k]);
        if (digit < 0)
            return false;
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
        char16_t decoded;
        if (unicodeEscapeAt(text, i, decoded)) {
            out += decoded;
            i += 6;
        } else if (text[i] == u'^' && i + 1 < text.size() && text[i + 1] == u' ') {
            out += u'^';
            ++i;
        } else if (text[i] == u'^' && i + 1 < text.size() && text[i + 1] >= u'@' && text[i + 1] <= u'_') {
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

TextCodec::TextCodec(const std::string& name) {
    if (name == "UTF-8")
        return;
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status))
        throw std::invalid_argument("unknown text encoding \"" + name + "\"");
    // Characters the code page lacks must fail the conversion so that they can be written as escapes.
    ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
}

TextCodec::~TextCodec() {
    if (converter_)
        ucnv_close(converter_);
}

UString TextCodec::toUnicode(std::string_view raw) const {
    if (isAscii(raw))
        return UString(raw.begin(), raw.end());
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
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

std::string TextCodec::fromUnicode(std::u16string_view text) const {
    std::string out;
    if (!converter_) {
        out.resize(text.size() * 3 + 1);
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                           reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), 0xFFFD,
                           nullptr, &status);
        out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
        return out;
    }
    char buffer[16];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = U16_IS_LEAD(text[i]) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]);
        const int32_t units = pair ? 2 : 1;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(converter_);
        const int32_t length = ucnv_fromUChars(converter_, buffer, sizeof buffer,
                                               reinterpret_cast<const UChar*>(text.data() + i), units, &status);
        if (U_SUCCESS(status)) {
            out.append(buffer, static_cast<std::size_t>(length));
        } else {
            for (int32_t k = 0; k < units; ++k)
                appendUnicodeEscape(out, text[i + static_cast<std::size_t>(k)]);
        }
        i += static_cast<std::size_t>(units - 1);
    }
    return out;
}

UString TextCodec::decode(std::string_view raw) const {
    return unescape(toUnicode(raw));
}

std::string TextCodec::encode(std::u16string_view text) const {
    return fromUnicode(escapeCarets(text));
}

} // namespace qv::standin
