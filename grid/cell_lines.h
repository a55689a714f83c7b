#pragma once
// The lines a cell's text is shown in. A paragraph text's breaks reach the grid as "\n"; a pasted text may bring
// "\r\n" or a lone "\r", which show as one break each.
#include <string_view>
#include <vector>

namespace qv {

bool hasLineBreak(std::u16string_view text);
// The text between the breaks, in order; a text without one is its only line, and a break at the end leaves an
// empty last line, as an editor shows it.
std::vector<std::u16string_view> cellLines(std::u16string_view text);

} // namespace qv
