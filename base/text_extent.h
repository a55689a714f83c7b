#pragma once
// How much room a single-line text takes, for hosts that draw without fonts: full-width characters are as wide
// as the text is high, others a little over half of it.
#include <array>
#include <string_view>

namespace qv {

double estimatedTextWidth(std::u16string_view text, double height);

// Shares of a text's width left of its alignment point and of its height below it, by alignment code (left 0,
// center 1, right 2, aligned 3, middle 4, fit 5, top-left 6 to bottom-right 14).
struct AnchorShares {
    double across = 0;
    double up = 0;
};

AnchorShares anchorShares(int alignment);

// The box of a paragraph text whose lines (separated by "\n") are drawn height high at the usual spacing, placed by
// its attachment point (1 top-left ... 9 bottom-right): minX, minY, maxX, maxY.
std::array<double, 4> estimatedParagraphBox(std::u16string_view lines, double height, int attachment, double x,
                                            double y);

} // namespace qv
