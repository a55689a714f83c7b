#pragma once
// What writing a cell into a paragraph text (MTEXT) gives up: a cell holds characters only, so formatting that
// covers part of the content (a red word, an underlined line, a stacked fraction) cannot survive an edit.
#include "base/ustring.h"
#include "host/mtext_content.h"

namespace qv {

// Empty when the content has no formatting inside it.
inline UString LostFormattingWarning(const UString& content) {
    const UString names = host::InnerMTextFormatting(content);
    return names.empty() ? UString() : u"書き込むと MTEXT の途中の書式 (" + names + u") が失われます.";
}

} // namespace qv
