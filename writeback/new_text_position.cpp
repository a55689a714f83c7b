#include "writeback/new_text_position.h"

#include <cmath>

namespace qv {

namespace {

bool strictlyBetween(double value, CellSpan span) {
    return (span.first < value && value < span.second) || (span.second < value && value < span.first);
}

} // namespace

double PositionInSpan(double value, CellSpan reference, CellSpan target) {
    const double fromFirst = value - reference.first;
    const double fromSecond = value - reference.second;
    const bool sameSize = reference.second - reference.first == target.second - target.first;
    const double kept = sameSize || std::fabs(fromFirst) <= std::fabs(fromSecond) ? target.first + fromFirst
                                                                                  : target.second + fromSecond;
    if (strictlyBetween(kept, target))
        return kept;
    // The target is narrower than the kept distance: the same share of its size stays inside it.
    return target.first + fromFirst / (reference.second - reference.first) * (target.second - target.first);
}

} // namespace qv
