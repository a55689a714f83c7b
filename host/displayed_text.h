#pragma once
// What the host shows for a text written into a drawing: it reads some sequences of a text as escapes of their
// own ("\U+0041" is "A", "%%c" the diameter sign), so a text typed with one of them does not read back as typed.
#include "base/ustring.h"

#include <string_view>

namespace qv::host {

// The text as the host will display it; the same text when it holds no escape.
UString DisplayedText(std::u16string_view text);

} // namespace qv::host
