#pragma once
// Letter case folded away, one code unit at a time, so that a folded text keeps its length and positions.
// Letters outside the Basic Multilingual Plane are left as they are.
#include "base/ustring.h"

namespace qv {

char16_t FoldCase(char16_t c);
UString FoldCase(std::u16string_view text);

} // namespace qv
