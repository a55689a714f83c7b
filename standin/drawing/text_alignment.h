#pragma once
// A single-line text's justification as DXF stores it (horizontal group 72, vertical group 73) and as the host's
// automation model reports it: left 0, center 1, right 2, aligned 3, middle 4, fit 5, then top-left 6 through
// bottom-right 14 in rows top, middle, bottom.

namespace qv::standin {

int alignmentCode(int horizontal, int vertical);

// Whether the text is placed by its alignment point (group 11) alone: every code but left, aligned and fit.
bool placedByAlignmentPoint(int alignmentCode);

} // namespace qv::standin
