/*
 * Converts between UTF-16 and UTF-8 and formats numbers as UTF-16 text. Malformed sequences caught
 * while converting become U+FFFD and the conversion goes on, so callers get no error. The number
 * functions write ASCII into a local buffer with std::to_chars, which ignores the locale, and
 * widen it through ascii.
 */
#include "base/ustring.h"

#include <charconv>
#include <cstdio>

namespace qv {

UString ascii(std::string_view text) {
    UString out;
    out.reserve(text.size());
    for (unsigned char c : text)
        out.push_back(static_cast<char16_t>(c));
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra ++i steps over the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD; // a lone surrogate cannot be written as UTF-8
        }
        // The lead byte tells the sequence length and each later byte carries six bits: U+20AC
        // becomes E2 82 AC.
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

UString fromUtf8(std::string_view text) {
    UString out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte asks for; -1 marks a byte from 0x80 to 0xBF,
        // which cannot start a character.
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        std::uint32_t cp = extra == 0   ? lead
                           : extra == 1 ? (lead & 0x1Fu)
                           : extra == 2 ? (lead & 0x0Fu)
                                        : (lead & 0x07u);
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (cont & 0xC0) == 0x80;
            cp = (cp << 6) | (cont & 0x3Fu);
        }
        if (!ok) {
            out.push_back(u'\uFFFD');
            // Only the lead byte is skipped, so the bytes after it are read afresh: E3 41 gives
            // U+FFFD and then "A".
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

UString decimal(std::int64_t value) {
    // The longest value, with its sign, takes 20 characters, so the conversion cannot run out of
    // room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return ascii(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

UString fixed3(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    // Reached when the fixed form is longer than the 64-character buffer, as with 1e100.
    if (res.ec != std::errc())
        return u"0.000";
    return ascii(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

UString hexUpper(std::int64_t value, int minDigits) {
    char buf[20];
    // The unsigned cast makes -1 come out as sixteen F digits, which the buffer holds.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(value), 16);
    std::string digits(buf, res.ptr);
    for (char& c : digits)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    // Pads but never cuts: 42 with minDigits 4 gives "002A", while longer numbers keep their
    // digits.
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return ascii(digits);
}

UString trimControls(std::u16string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    // In a text of blanks only, first reaches last, the second loop does nothing and the result is
    // empty.
    while (first < last && text[first] <= u' ')
        ++first;
    while (last > first && text[last - 1] <= u' ')
        --last;
    return UString(text.substr(first, last - first));
}

} // namespace qv
