/*
 * Cuts DXF text into tags and turns values into numbers. TagCursor::next reads two lines for each
 * tag through readLine, which takes the line ends from a bit mask that scanBlock refills up to 64
 * bytes at a time; a block is scanned only once the mask is used up, so position and mask stay in
 * step. Lines are views into the text, which must outlive the tags. The parse functions keep no
 * state and answer false for text that is not wholly a number.
 */
#include "standin/dxf/tag_cursor.h"

#include "standin/dxf/dxf_error.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qv::standin {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

namespace {

constexpr int kLargestGroupCode = 1071;

bool onlyWhiteSpace(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

std::string shown(std::string_view text) {
    constexpr std::size_t kShownBytes = 40;
    std::string out;
    // Without the cast a signed char would make bytes from 0x80 on negative and turn them into '?'
    // as well.
    for (char c : text.substr(0, kShownBytes))
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return text.size() > kShownBytes ? out + "..." : out;
}

// Group code lines are the half of every file; they get a loop of their own rather than the general number parse.
bool parseGroupCode(std::string_view line, long long& code) {
    // Most writers right-align the code in three columns: "  0", " 10", "100".
    if (line.size() == 3) {
        // Unsigned subtraction wraps characters below '0' to large numbers, so one test against 10
        // excludes both sides.
        const unsigned first = static_cast<unsigned>(line[0] - '0'), second = static_cast<unsigned>(line[1] - '0'),
                       third = static_cast<unsigned>(line[2] - '0');
        if (third < 10 && line[0] == ' ' && line[1] == ' ') {
            code = third;
            return true;
        }
        if (third < 10 && second < 10 && line[0] == ' ') {
            code = second * 10 + third;
            return true;
        }
        if (third < 10 && second < 10 && first < 10) {
            code = first * 100 + second * 10 + third;
            return true;
        }
    }
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end && (*p == ' ' || *p == '\t'))
        ++p;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    // Digits past the twelfth are counted but not added, so the value cannot overflow; such a line
    // yields the largest number, and next reports it as out of range rather than as no number.
    constexpr std::ptrdiff_t kMostDigits = 12;
    const char* const digits = p;
    long long value = 0;
    for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p)
        if (p - digits < kMostDigits)
            value = value * 10 + (*p - '0');
    const std::ptrdiff_t count = p - digits;
    while (p != end && (*p == ' ' || *p == '\t'))
        ++p;
    if (count == 0 || p != end)
        return false;
    code = count > kMostDigits ? std::numeric_limits<long long>::max() : negative ? -value : value;
    return true;
}

// Numbers as writers put them ("12.5", "-0.25", "100") with at most 15 digits: the digits as an integer and the
// power of ten are exact doubles, so one division gives the correctly rounded value, the same as the general
// parse, in a fraction of its time. False for anything else.
bool parseShortDecimal(std::string_view text, double& value) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMostDigits = 15;
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p, ++count)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (p != end && *p == '.')
        for (++p; p != end && static_cast<unsigned>(*p - '0') < 10; ++p, ++count, ++decimals)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    // With at most 15 digits the sum has not wrapped and decimals stays within the table. "5." and
    // ".5" pass, a lone "." has no digit and fails.
    if (p != end || count == 0 || count > kMostDigits)
        return false;
    // For "12.5" this is 125 / 10, with one decimal.
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

constexpr std::size_t kBlockBytes = 64;

// A bit for each line feed of the 64 bytes at block.
std::uint64_t newlinesOfBlock(const char* block) {
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi8('\n');
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        // The load is unaligned because a block may begin at any byte. A line feed at byte 20 is
        // bit 4 of part 1 and so bit 20 of the mask.
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const auto found = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed)));
        mask |= static_cast<std::uint64_t>(found) << (16 * part);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        mask |= static_cast<std::uint64_t>(block[i] == '\n') << i;
    return mask;
#endif
}

// Reading a full block here would run past the text; fewer than 64 bytes also keep the shift in
// range.
std::uint64_t newlinesOfTail(std::string_view tail) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < tail.size(); ++i)
        mask |= static_cast<std::uint64_t>(tail[i] == '\n') << i;
    return mask;
}

} // namespace

void TagCursor::scanBlock() {
    // Blocks without a line feed are passed over, so an empty mask afterwards means that no line
    // end is left.
    while (newlines_ == 0 && scanned_ < text_.size()) {
        blockBegin_ = scanned_;
        const std::size_t length = std::min(kBlockBytes, text_.size() - scanned_);
        newlines_ = length == kBlockBytes ? newlinesOfBlock(text_.data() + scanned_)
                                          : newlinesOfTail(text_.substr(scanned_, length));
        scanned_ += length;
    }
}

inline std::string_view TagCursor::readLine(std::size_t& begin) {
    begin = pos_;
    if (newlines_ == 0)
        scanBlock();
    std::size_t end = text_.size();
    if (newlines_ != 0) {
        // The lowest bit is the next line end: with the block at 128 and bits 3 and 7 set, the
        // line ends at 131, the next one begins at 132 and bit 7 remains.
        end = blockBegin_ + static_cast<std::size_t>(std::countr_zero(newlines_));
        newlines_ &= newlines_ - 1;
        pos_ = end + 1;
    } else {
        pos_ = end;
    }
    std::size_t length = end - begin;
    // The length test keeps an empty line from looking at the byte before it.
    if (length > 0 && text_[end - 1] == '\r')
        --length;
    return {text_.data() + begin, length};
}

bool TagCursor::next(Tag& tag) {
    if (pos_ >= text_.size())
        return false;
    tag.line = line_;
    const std::string_view codeText = readLine(tag.begin);
    long long code = 0;
    if (!parseGroupCode(codeText, code)) {
        // Blank lines after the last tag end the text; some writers leave them.
        if (onlyWhiteSpace(text_.substr(tag.begin))) {
            // Moving to the end makes later calls stop at once.
            pos_ = text_.size();
            return false;
        }
        throw DxfError(file_, line_, "group code \"" + shown(codeText) + "\" is not a number");
    }
    if (code < 0 || code > kLargestGroupCode)
        throw DxfError(file_, line_,
                       "group code " + std::string(trimmed(shown(codeText))) +
                           " is out of range (group codes go from 0 to " + std::to_string(kLargestGroupCode) + ")");
    // An empty value line passes, as its line feed is still ahead; only a code with nothing after
    // its line end fails.
    if (pos_ >= text_.size())
        throw DxfError(file_, line_,
                       "the file ends after group code " + std::to_string(code) + " without its value (truncated)");
    tag.code = static_cast<int>(code);
    tag.value = readLine(tag.valueBegin);
    // A tag ends where the next begins, so the spans of tags in sequence leave no byte out.
    tag.end = pos_;
    line_ += 2;
    return true;
}

bool parseDouble(std::string_view text, double& value) {
    if (parseShortDecimal(text, value))
        return true;
    text = trimmed(text);
    if (parseShortDecimal(text, value))
        return true;
    // std::from_chars takes a leading minus but no plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading must reach the end: "12abc" would otherwise pass as 12.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseInteger(std::string_view text, long long& value) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseHandle(std::string_view text, std::uint64_t& value) {
    text = trimmed(text);
    // Base 16 takes no prefix: "1F" gives 31, while "0x1F" stops at the x and fails.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace qv::standin
