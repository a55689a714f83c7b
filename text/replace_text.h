#pragma once
#include "base/ustring.h"

namespace qv {

// Every occurrence of search in text, found left to right without overlap in the original text, replaced once.
// An empty search changes nothing. With ignoreCase, letters match whatever their case (simple case folding).
UString ReplaceAll(std::u16string_view text, std::u16string_view search, std::u16string_view replacement,
                   bool ignoreCase);

} // namespace qv
