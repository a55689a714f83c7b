#pragma once
// The content of a paragraph text (MTEXT) is a small markup: "\P" breaks a line, "\~" is a non-breaking space,
// "\\", "\{" and "\}" are the characters themselves, "%%c" and "\U+XXXX" name characters as in a one-line text,
// and the rest are formatting codes ("\fArial|b0;", "\H2.5;", "\C1;", "\L", "{...}" groups, "\S1^2;" stacks)
// that change how the characters look, not which they are. A cell shows the characters; writing an edit puts
// them back under the formatting that covers the whole content, and names what formatting inside it the edit
// loses, since a plain cell text cannot say which of its characters were red or underlined.
#include "base/ustring.h"

#include <string_view>

namespace qv::host {

// The characters the content shows, with "\n" for each line break.
UString DecodeMText(std::u16string_view content);

// The formatting at the start of a content that covers all of it: codes before the first character, the opening
// braces around them whose groups close at the very end, and those closing braces.
struct MTextFrame {
    UString prefix;
    UString suffix;
};
MTextFrame WholeContentFrame(std::u16string_view content);

// The plain text as content under original's whole-content formatting: line breaks ("\r\n", "\n" or "\r")
// become "\P", a non-breaking space "\~", and backslashes and braces are escaped, but for the backslash of a
// "\U+XXXX", which names a character here as in a single-line text.
UString EncodeMText(std::u16string_view original, std::u16string_view plain);

// The formatting inside original, between its whole-content frame, that writing any new text would drop: each
// kind once, in order of appearance ("\C", "\L", "{}", "\S", ...), joined by spaces; empty when there is none.
UString InnerMTextFormatting(std::u16string_view original);

} // namespace qv::host
