#pragma once
// What a single-line text can hold: the host draws a line break or a tab in one as ^J or ^I, so a cell holding
// one (a multi-line spreadsheet cell pasted in) is not written at all.
#include "base/ustring.h"

namespace qv {

inline constexpr char16_t kMultiLineRefusal[] = u"改行またはタブを含むため, 1 行の文字には書き込めません.";

inline bool FitsSingleLineText(const UString& text) {
    return text.find_first_of(u"\r\n\t") == UString::npos;
}

} // namespace qv
