#pragma once
// Walks the group code / value pairs of ASCII DXF text without copying it. Each tag knows the bytes it spans, so
// that a writer can give back untouched tags byte for byte.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::standin {

struct Tag {
    int code = 0;
    std::string_view value;     // without its line end
    std::size_t begin = 0;      // first byte of the group code line
    std::size_t valueBegin = 0; // first byte of the value line
    std::size_t end = 0;        // one past the value's line end
    std::size_t line = 0;       // line number of the group code
};

class TagCursor {
public:
    TagCursor(std::string_view text, const std::string& file, std::size_t offset = 0, std::size_t line = 1)
        : text_(text), file_(file), pos_(offset), line_(line), scanned_(offset) {}

    // The next tag; false at the end of the text. Throws DxfError for a group code that is no number or out of
    // range, and for a group code with no value line after it.
    bool next(Tag& tag);

private:
    std::string_view readLine(std::size_t& begin);
    // Finds the line ends of the next block that has any, unless all of the text is scanned.
    void scanBlock();

    std::string_view text_;
    const std::string& file_;
    std::size_t pos_;
    std::size_t line_;
    // DXF lines are a few bytes long, so line ends are found a block at a time rather than by a search each:
    // newlines_ has a bit for every line end of the block at blockBegin_ not passed yet, and the text is scanned
    // up to scanned_.
    std::size_t scanned_;
    std::size_t blockBegin_ = 0;
    std::uint64_t newlines_ = 0;
};

// A value without the blanks and tabs some writers pad it with.
std::string_view trimmed(std::string_view text);

// Parses a number of a numeric group, allowing the blanks some writers pad with; false when it is none.
bool parseDouble(std::string_view text, double& value);
bool parseInteger(std::string_view text, long long& value);
// A handle: hexadecimal digits; false when it is none.
bool parseHandle(std::string_view text, std::uint64_t& value);

} // namespace qv::standin
