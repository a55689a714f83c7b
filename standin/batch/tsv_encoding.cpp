/*
 * Turns the bytes of a text file into UTF-16, either with the converter the caller names or with
 * one found by examining the bytes. Both ways first look for a byte order mark, cut it off where
 * it belongs to the encoding, and hand the rest to one strict conversion by ICU. That conversion
 * reports where it stopped instead of throwing, so the examining path can try UTF-8 and go on to
 * another encoding. A final failure becomes an error with line, offset and the offending bytes.
 */
#include "standin/batch/tsv_encoding.h"

#include "standin/dxf/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace qv::standin {

namespace {

constexpr char kUtf8[] = "UTF-8";
constexpr char kUtf16[] = "UTF-16"; // either byte order, told by the byte order mark
constexpr char kUtf16Le[] = "UTF-16LE";
constexpr char kUtf16Be[] = "UTF-16BE";

struct ByteOrderMark {
    std::string_view bytes;
    const char* converter;
};

constexpr ByteOrderMark kByteOrderMarks[] = {{"\xEF\xBB\xBF", kUtf8}, {"\xFF\xFE", kUtf16Le}, {"\xFE\xFF", kUtf16Be}};

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Returns a pointer into the static table, or null when the bytes begin with none of the marks.
// Bytes shorter than a mark simply do not match it.
const ByteOrderMark* byteOrderMarkOf(std::string_view bytes) {
    for (const ByteOrderMark& mark : kByteOrderMarks)
        if (bytes.substr(0, mark.bytes.size()) == mark.bytes)
            return &mark;
    return nullptr;
}

// The text up to the first byte that is not text in the encoding, and where that byte is.
struct Conversion {
    UString text;
    std::optional<std::size_t> badOffset;
    std::string badBytes; // the offending bytes, for the message
};

// Converts strictly: ICU would otherwise put U+FFFD or a substitute for every sequence it cannot map.
Conversion convert(std::string_view bytes, const char* converterName) {
    UErrorCode status = U_ZERO_ERROR;
    // The unique_ptr closes the converter on every way out, the throw below included.
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(converterName, &status), ucnv_close);
    if (U_FAILURE(status))
        throw TsvEncodingError(std::string("unknown text encoding \"") + converterName + "\"");
    // With this callback ICU stops at the first bad sequence and sets a failure status, which the
    // code below turns into badOffset.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);

    Conversion result;
    // ICU writes into a fixed range, so the string is made large beforehand and cut to the units
    // really written afterwards.
    result.text.resize(bytes.size() * 2 + 2);
    auto* target = reinterpret_cast<UChar*>(result.text.data());
    const char* source = bytes.data();
    // The flush argument is true because these are all the bytes there are: a character cut off at
    // the end is then an error and not kept back for a next call. ICU moves target and source
    // along as it goes.
    ucnv_toUnicode(converter.get(), &target, target + result.text.size(), &source, bytes.data() + bytes.size(), nullptr,
                   true, &status);
    result.text.resize(static_cast<std::size_t>(target - reinterpret_cast<UChar*>(result.text.data())));
    if (U_FAILURE(status)) {
        char invalid[32];
        int8_t length = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter.get(), invalid, &length, &ignored);
        // source has already passed the bad bytes, so their length is taken off again. For the
        // bytes 61 62 FF read as UTF-8, source stands at 3, length is 1 and the offset is 2.
        result.badOffset = static_cast<std::size_t>(source - bytes.data()) - static_cast<std::size_t>(length);
        result.badBytes.assign(invalid, static_cast<std::size_t>(length));
    }
    return result;
}

std::string hexBytes(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%s0x%02X", out.empty() ? "" : " ", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

[[noreturn]] void refuse(const std::string& fileName, std::size_t markLength, const Conversion& conversion,
                         const std::string& what) {
    const auto line = 1 + std::count(conversion.text.begin(), conversion.text.end(), u'\n');
    throw TsvEncodingError(fileName + ": line " + std::to_string(line) + ", byte offset " +
                           std::to_string(markLength + *conversion.badOffset) + ": " + hexBytes(conversion.badBytes) +
                           " " + what);
}

UString decodeAs(std::string_view bytes, std::size_t markLength, const char* converter, const std::string& fileName,
                 const std::string& what) {
    const Conversion conversion = convert(bytes, converter);
    if (conversion.badOffset)
        refuse(fileName, markLength, conversion, what);
    return conversion.text;
}

UString decodeExamined(std::string_view bytes, const std::string& fileName) {
    if (const ByteOrderMark* mark = byteOrderMarkOf(bytes))
        return decodeAs(bytes.substr(mark->bytes.size()), mark->bytes.size(), mark->converter, fileName,
                        std::string("is not ") + mark->converter +
                            " text, although the file begins with its byte "
                            "order mark");
    // No spreadsheet saves a NUL, but UTF-16 text has one in nearly every other byte. A TSV whose cells do hold
    // a NUL (extracted from a text with a control character) begins with a byte order mark that settles it.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        // Converted just to count the lines before the NUL; the offset and bytes are then set to
        // the NUL itself. "A" saved as UTF-16LE without a mark has its NUL at offset 1.
        Conversion beforeNul = convert(bytes.substr(0, nul), kUtf8);
        beforeNul.badOffset = nul;
        beforeNul.badBytes = std::string(1, '\0');
        refuse(fileName, 0, beforeNul,
               "looks like UTF-16 without its byte order mark; name its byte order with --tsv-encoding UTF-16LE or "
               "UTF-16BE");
    }
    // UTF-8 is tried before the detection below because its multi-byte sequences follow a strict
    // pattern that text in another encoding seldom happens to meet.
    const Conversion utf8 = convert(bytes, kUtf8);
    if (!utf8.badOffset)
        return utf8.text;
    const std::string examined = detectUndeclaredEncoding(bytes);
    if (examined == *converterForName("Shift_JIS"))
        return decodeAs(bytes, 0, examined.c_str(), fileName,
                        "is not Shift-JIS text; name the file's encoding with --tsv-encoding");
    // With no encoding left to try, the place reported is the one where the reading as UTF-8
    // failed.
    refuse(fileName, 0, utf8,
           "is neither UTF-8 nor Shift-JIS text (UTF-16 needs its byte order mark); name the "
           "file's encoding with --tsv-encoding");
}

} // namespace

std::optional<std::string> tsvConverterForName(std::string_view name) {
    // The lowered copy serves the comparisons here; any other name goes on to converterForName as
    // it was given.
    const std::string plain = lowered(name);
    if (plain == "utf-8" || plain == "utf8")
        return kUtf8;
    if (plain == "utf-16" || plain == "utf16")
        return kUtf16;
    if (plain == "utf-16le" || plain == "utf16le")
        return kUtf16Le;
    if (plain == "utf-16be" || plain == "utf16be")
        return kUtf16Be;
    return converterForName(name);
}

UString decodeTsvText(std::string_view bytes, const std::string& fileName, const std::optional<std::string>& encoding) {
    if (!encoding)
        return decodeExamined(bytes, fileName);
    std::string converter = *encoding;
    const ByteOrderMark* mark = byteOrderMarkOf(bytes);
    if (converter == kUtf16) {
        // Plain UTF-16 leaves the byte order to the mark, so a missing mark or the UTF-8 one
        // cannot settle it. Comparing through string_view compares the characters, not the
        // pointers.
        if (!mark || mark->converter == std::string_view(kUtf8))
            throw TsvEncodingError(fileName + ": UTF-16 text without a byte order mark; name its byte order with "
                                              "--tsv-encoding UTF-16LE or UTF-16BE");
        converter = mark->converter;
    }
    // A mark is skipped only when it belongs to the converter in use: FF FE goes for UTF-16LE,
    // whereas EF BB BF stays in the bytes when Shift-JIS is named and is decoded like the rest.
    const std::size_t markLength = mark && mark->converter == converter ? mark->bytes.size() : 0;
    return decodeAs(bytes.substr(markLength), markLength, converter.c_str(), fileName, "is not " + *encoding + " text");
}

} // namespace qv::standin
