/*
 * Finds line breaks in a cell's text and splits it there. The lines are views into the caller's
 * text, which must outlive them.
 */
#include "grid/cell_lines.h"

namespace qv {

bool hasLineBreak(std::u16string_view text) {
    return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

std::vector<std::u16string_view> cellLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find_first_of(u"\r\n"); at != std::u16string_view::npos;
         at = text.find_first_of(u"\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        // Steps over "\r\n" as one break, so "a\r\nb" gives two lines, not three.
        start = at + (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1);
    }
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace qv
