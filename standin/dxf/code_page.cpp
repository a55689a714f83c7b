#include "standin/dxf/code_page.h"

#include "standin/dxf/text_codec.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace qv::standin {

namespace {

constexpr char kShiftJis[] = "windows-31j";
constexpr char kWindows1252[] = "windows-1252";

// Code pages CAD programs name rather than number; the Chinese and Korean ones are read as their Windows
// supersets, as the Japanese one is.
constexpr std::pair<std::string_view, std::string_view> kCodePagesByName[] = {
    {"utf8", "UTF-8"},       {"utf-8", "UTF-8"},        {"mac_roman", "macintosh"}, {"macintosh", "macintosh"},
    {"big5", "windows-950"}, {"gb2312", "windows-936"}, {"ksc5601", "windows-949"},
};

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Length of the valid UTF-8 sequence at the start of text, 0 when there is none.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool validUtf8(std::string_view line) {
    while (!line.empty()) {
        const std::size_t length = utf8SequenceLength(line);
        if (length == 0)
            return false;
        line.remove_prefix(length);
    }
    return true;
}

// Structure of code page 932: single bytes, half-width katakana, or a lead byte (0x81-0x9F, 0xE0-0xFC: the
// user-defined 0xF0-0xF9 and the IBM extensions 0xFA-0xFC such as 髙 are what the converter writes too, and a
// file it wrote must be read as it was written) with a trail byte.
// Counts the double-byte characters with a common lead byte; -1 when the line is no code page 932.
int commonShiftJisPairs(std::string_view line) {
    int pairs = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            continue;
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (!lead || i + 1 >= line.size())
            return -1;
        const auto trail = static_cast<unsigned char>(line[++i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return -1;
        if (c <= 0x9F)
            ++pairs;
    }
    return pairs;
}

bool hasHighByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

bool isUtf8Version(std::string_view acadVersion) {
    return acadVersion >= "AC1021";
}

std::optional<std::string> converterForCodePage(std::string_view codePage) {
    const std::string name = lowered(codePage);
    for (const auto& [written, converter] : kCodePagesByName)
        if (name == written)
            return std::string(converter);
    std::string_view number;
    std::string family;
    if (name.rfind("ansi_", 0) == 0) {
        number = std::string_view(name).substr(5);
        family = "windows-";
    } else if (name.rfind("dos", 0) == 0) {
        number = std::string_view(name).substr(3);
        family = "ibm-";
    } else if (name.rfind("iso8859_", 0) == 0) {
        number = std::string_view(name).substr(8);
        family = "iso-8859-";
    }
    if (!allDigits(number))
        return std::nullopt;
    // The DOS and Windows Japanese code pages are both the Windows variant of Shift-JIS in drawings; so are the
    // other East Asian DOS numbers their Windows counterparts.
    if (number == "932")
        return kShiftJis;
    if (number == "936" || number == "949" || number == "950")
        family = "windows-";
    const std::string converter = family + std::string(number);
    if (!converterExists(converter))
        return std::nullopt;
    return converter;
}

std::optional<std::string> converterForName(std::string_view name) {
    if (auto byCodePage = converterForCodePage(name))
        return byCodePage;
    const std::string plain(name);
    if (lowered(plain) == "utf-8" || lowered(plain) == "utf8")
        return "UTF-8";
    if (lowered(plain) == "shift_jis" || lowered(plain) == "sjis" || lowered(plain) == "cp932")
        return kShiftJis;
    if (!plain.empty() && converterExists(plain))
        return plain;
    return std::nullopt;
}

void EncodingGuess::feed(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size() && (utf8_ || shiftJis_)) {
        const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        const std::size_t end =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!hasHighByte(line))
            continue;
        anyHigh_ = true;
        utf8_ = utf8_ && validUtf8(line);
        const int pairs = commonShiftJisPairs(line);
        shiftJis_ = shiftJis_ && pairs >= 0;
        commonPairs_ += std::max(pairs, 0);
    }
}

std::string EncodingGuess::result() const {
    if (!anyHigh_)
        return kWindows1252;
    if (utf8_)
        return "UTF-8";
    if (shiftJis_ && commonPairs_ > 0)
        return kShiftJis;
    return kWindows1252;
}

std::string detectUndeclaredEncoding(std::string_view bytes) {
    EncodingGuess guess;
    guess.feed(bytes);
    return guess.result();
}

std::optional<std::string> codePageForConverter(std::string_view converter) {
    if (converter == kShiftJis)
        return "ANSI_932";
    if (converter == kWindows1252)
        return "ANSI_1252";
    return std::nullopt;
}

} // namespace qv::standin
