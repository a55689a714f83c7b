#pragma once
// Moves a text the only way the host lets a program move it: through the property that positions its alignment,
// or through both for aligned and fit texts (host/text_position_rules.h). Writing the other property would look
// like success while the host ignores the value.
#include "host/automation.h"

namespace qv {

void MoveText(host::Text& text, int alignment, const Point& displacement);

} // namespace qv
