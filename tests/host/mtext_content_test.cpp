/*
 * Checks the translation between formatted MText content and the plain text a user edits, with
 * tables of cases. Decoding drops the formatting and resolves escapes. The frame functions split
 * off formatting that covers the whole content and name the inner formatting an edit would lose.
 * Encoding puts edited text back under the original's frame, and its result is decoded again to
 * close the circle.
 */
#include "host/mtext_content.h"

#include <gtest/gtest.h>

namespace qv::host {
namespace {

struct DecodeCase {
    const char16_t* content;
    const char16_t* plain;
};

TEST(MTextContent, DecodesToTheCharactersShown) {
    // Stacked text is joined by a slash with no space put before it, so a 1 followed by the stack
    // 1^2 reads 11/2. Two \U+ escapes that form a surrogate pair become one character, and a lone
    // backslash at the end stays.
    const DecodeCase cases[] = {
        {u"Plain", u"Plain"},
        {u"Line 1\\PLine 2", u"Line 1\nLine 2"},
        {u"a\\~b", u"a\u00A0b"},
        {u"C:\\\\dir \\{x\\}", u"C:\\dir {x}"},
        {u"%%c10 %%d %%p0.1", u"Ø10 ° ±0.1"},
        {u"\\U+041F\\u+0440", u"Пр"},
        {u"\\U+D83D\\U+DE00", u"\U0001F600"},
        {u"{\\fArial|b0|i0|c0|p34;\\H2.5;\\C1;\\W0.8;Title}", u"Title"},
        {u"\\A1;\\pxi-3,l3;\\Q15;\\T1.1;x", u"x"},
        {u"a{\\C1;red}b", u"aredb"},
        {u"\\Lunder\\l \\Oover\\o \\Kgone\\k", u"under over gone"},
        {u"1\\S1^2; in", u"11/2 in"},
        {u"\\S3#4;", u"3/4"},
        {u"^Jtab^Ihere", u"\ntab\there"},
        {u"trailing\\", u"trailing\\"},
        {u"", u""},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DecodeMText(c.content), UString(c.plain));
}

struct FrameCase {
    const char16_t* content;
    const char16_t* prefix;
    const char16_t* suffix;
    const char16_t* inner; // formatting an edit loses
};

TEST(MTextContent, TellsWholeContentFormattingFromInnerFormatting) {
    // Two groups side by side give no frame, as neither covers everything. Inner codes are listed
    // once each, with {} for a group: {\H2;a}{\H3;b} gives "{} \H".
    const FrameCase cases[] = {
        {u"Plain", u"", u"", u""},
        {u"{\\fArial|b0|i0;\\H2.5;\\C1;\\W0.8;Title}", u"{\\fArial|b0|i0;\\H2.5;\\C1;\\W0.8;", u"}", u""},
        {u"\\A1;{\\H3;{\\C2;x}}", u"\\A1;{\\H3;{\\C2;", u"}}", u""},
        {u"\\H2.5;Red {\\C1;word} here", u"\\H2.5;", u"", u"{} \\C"},
        {u"{\\H2;a}{\\H3;b}", u"", u"", u"{} \\H"},
        {u"\\Lunder\\l and 1\\S1^2;", u"\\L", u"", u"\\l \\S"},
        {u"{\\C1;a\\}b}", u"{\\C1;", u"}", u""},
    };
    for (const FrameCase& c : cases) {
        const MTextFrame frame = WholeContentFrame(c.content);
        EXPECT_EQ(frame.prefix, UString(c.prefix));
        EXPECT_EQ(frame.suffix, UString(c.suffix));
        EXPECT_EQ(InnerMTextFormatting(c.content), UString(c.inner));
    }
}

struct EncodeCase {
    const char16_t* original;
    const char16_t* plain;
    const char16_t* content;
    const char16_t* readBack;
};

TEST(MTextContent, EncodesAnEditUnderTheWholeContentFormatting) {
    // A complete \U+0041 typed by the user is passed through and reads back as A, while \U+00 is
    // too short to be an escape, so its backslash is doubled and the characters survive.
    const EncodeCase cases[] = {
        {u"Old", u"New", u"New", u"New"},
        {u"{\\fArial|b0;\\H2.5;Old}", u"Two\nlines", u"{\\fArial|b0;\\H2.5;Two\\Plines}", u"Two\nlines"},
        {u"x", u"a\r\nb\rc", u"a\\Pb\\Pc", u"a\nb\nc"},
        {u"x", u"C:\\{1}", u"C:\\\\\\{1\\}", u"C:\\{1}"},
        {u"x", u"a\u00A0b\tc", u"a\\~b^Ic", u"a\u00A0b\tc"},
        {u"\\H2;Red {\\C1;word}", u"Plain now", u"\\H2;Plain now", u"Plain now"},
        {u"x", u"\\U+0041\\u+00d8 \\U+00", u"\\U+0041\\u+00d8 \\\\U+00", u"AØ \\U+00"},
    };
    for (const EncodeCase& c : cases) {
        const UString content = EncodeMText(c.original, c.plain);
        EXPECT_EQ(content, UString(c.content));
        // The text read back can differ from the one typed: both \r\n and a lone \r come back as
        // \n.
        EXPECT_EQ(DecodeMText(content), UString(c.readBack));
    }
}

} // namespace
} // namespace qv::host
