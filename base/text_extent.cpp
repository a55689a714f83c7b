/*
 * Estimates text widths by character class and builds a paragraph box from its widest line and
 * line count, shifted so that the attachment point falls on x, y.
 */
#include "base/text_extent.h"

#include <algorithm>

namespace qv {

namespace {

// High surrogates count as full width and the width loop skips low ones, so a surrogate pair adds
// one unit, not two.
bool isFullWidth(char16_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0xD800 && c <= 0xDBFF);
}

} // namespace

double estimatedTextWidth(std::u16string_view text, double height) {
    double units = 0;
    for (char16_t c : text)
        if (c < 0xDC00 || c > 0xDFFF)
            units += isFullWidth(c) ? 1.0 : 0.6;
    return units * height;
}

AnchorShares anchorShares(int code) {
    AnchorShares shares;
    if (code == 1 || code == 4 || code == 7 || code == 10 || code == 13)
        shares.across = 0.5;
    else if (code == 2 || code == 8 || code == 11 || code == 14)
        shares.across = 1;
    // Codes matched by neither chain keep shares of 0, the left and lower side.
    if (code == 4 || (code >= 9 && code <= 11))
        shares.up = 0.5;
    else if (code >= 6 && code <= 8)
        shares.up = 1;
    return shares;
}

std::array<double, 4> estimatedParagraphBox(std::u16string_view lines, double height, int attachment, double x,
                                            double y) {
    double width = 0;
    int count = 0;
    for (std::size_t begin = 0;; ++count) {
        // With no further line break the end is the text's size, so empty text still counts as one
        // line.
        const std::size_t end = std::min(lines.find(u'\n', begin), lines.size());
        width = std::max(width, estimatedTextWidth(lines.substr(begin, end - begin), height));
        if (end == lines.size()) {
            ++count;
            break;
        }
        begin = end + 1;
    }
    // Lines are set 5/3 of the text height apart; the last one takes only its own height.
    const double tall = height * (1 + (count - 1) * 5.0 / 3.0);
    attachment = std::clamp(attachment, 1, 9);
    // Attachment 6 gives column 2 and row 1: minX becomes x - width and maxY becomes y + tall / 2.
    const int column = (attachment - 1) % 3;
    const int row = (attachment - 1) / 3;
    const double minX = x - width * column / 2.0;
    const double maxY = y + tall * row / 2.0;
    return {minX, maxY - tall, minX + width, maxY};
}

} // namespace qv
