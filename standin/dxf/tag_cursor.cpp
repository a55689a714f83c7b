#include "standin/dxf/tag_cursor.h"

#include "standin/dxf/dxf_error.h"

#include <charconv>
#include <cstring>
#include <limits>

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
    for (char c : text.substr(0, kShownBytes))
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return text.size() > kShownBytes ? out + "..." : out;
}

// Group code lines are the half of every file; they get a loop of their own rather than the general number parse.
bool parseGroupCode(std::string_view line, long long& code) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    const bool negative = i < line.size() && line[i] == '-';
    if (negative || (i < line.size() && line[i] == '+'))
        ++i;
    constexpr int kMostDigits = 12;
    int digits = 0;
    long long value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits)
        if (digits < kMostDigits)
            value = value * 10 + (line[i] - '0');
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (digits == 0 || i != line.size())
        return false;
    code = digits > kMostDigits ? std::numeric_limits<long long>::max() : negative ? -value : value;
    return true;
}

} // namespace

std::string_view TagCursor::readLine(std::size_t& begin) {
    begin = pos_;
    const char* start = text_.data() + pos_;
    const void* found = std::memchr(start, '\n', text_.size() - pos_);
    std::size_t length;
    if (found) {
        length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
        pos_ += length + 1;
    } else {
        length = text_.size() - pos_;
        pos_ = text_.size();
    }
    if (length > 0 && start[length - 1] == '\r')
        --length;
    return {start, length};
}

bool TagCursor::next(Tag& tag) {
    if (pos_ >= text_.size() || onlyWhiteSpace(text_.substr(pos_)))
        return false;
    tag.line = line_;
    const std::string_view codeText = readLine(tag.begin);
    long long code = 0;
    if (!parseGroupCode(codeText, code))
        throw DxfError(file_, line_, "group code \"" + shown(codeText) + "\" is not a number");
    if (code < 0 || code > kLargestGroupCode)
        throw DxfError(file_, line_, "group code " + std::to_string(code) + " is out of range");
    if (pos_ >= text_.size())
        throw DxfError(file_, line_,
                       "the file ends after group code " + std::to_string(code) + " without its value (truncated)");
    tag.code = static_cast<int>(code);
    tag.value = readLine(tag.valueBegin);
    tag.end = pos_;
    line_ += 2;
    return true;
}

bool parseDouble(std::string_view text, double& value) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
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
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace qv::standin
