#include "standin/drawing/text_alignment.h"

namespace qv::standin {

namespace {
constexpr int kBaseline = 0, kMiddle = 2, kTop = 3;
constexpr int kFirstVerticalCode = 6; // top-left
} // namespace

int alignmentCode(int horizontal, int vertical) {
    // Aligned, middle and fit ignore the vertical justification; so does any value outside the DXF ranges.
    if (horizontal < 0 || horizontal > 5)
        horizontal = 0;
    if (vertical == kBaseline || vertical < 0 || vertical > kTop || horizontal > 2)
        return horizontal;
    const int row = vertical == kTop ? 0 : vertical == kMiddle ? 1 : 2;
    return kFirstVerticalCode + 3 * row + horizontal;
}

bool placedByAlignmentPoint(int code) {
    return code != 0 && code != 3 && code != 5;
}

} // namespace qv::standin
