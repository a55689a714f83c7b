#include "base/text_extent.h"

namespace qv {

namespace {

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
    if (code == 4 || (code >= 9 && code <= 11))
        shares.up = 0.5;
    else if (code >= 6 && code <= 8)
        shares.up = 1;
    return shares;
}

} // namespace qv
