/*
 * Checks that ReadHtmlTable turns clipboard HTML into rows of cell texts, reading the first table
 * and nothing after it. Markup is dropped, references are decoded and white space is folded, while
 * line breaks and paragraphs inside a cell become newlines.
 */
#include "grid/html_table.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

using Rows = std::vector<ClipboardLine>;

TEST(HtmlTable, ReadsTheCellsOfTheFirstTableAsTheUserSeesThem) {
    struct Case {
        const char* what;
        const char16_t* html;
        Rows rows;
    } cases[] = {
        // What Gnumeric puts on the clipboard for a block whose first cell holds two lines.
        {"Gnumeric",
         u"<html><head><title>Tables</title><style type=\"text/css\">td { font-family: helvetica; }</style></head>"
         u"<body><p></p><table cellspacing=\"0\" cellpadding=\"3\">\n<tr>\n<td  valign=\"bottom\" "
         u"style=\" font-size:10pt;\">p<br>\nq</td>\n<td valign=\"bottom\">r</td>\n</tr>\n<tr>\n<td>s</td>\n"
         u"<td>t</td>\n</tr>\n</table>\n</body></html>",
         {{u"p\nq", u"r"}, {u"s", u"t"}}},
        {"white space and references",
         u"<TABLE><TR><TD>  a \n  b  </TD><TD>&lt;x&gt; &amp;&nbsp;&#x65E5;&#26412;</TD><TD></TD></TR></TABLE>",
         {{u"a b", u"<x> & 日本", u""}}},
        {"a spanning cell, paragraphs and unclosed cells",
         u"<table><tr><td colspan=2>wide<td>c<tr><td><p>one</p><p>two</p><td><b>bold</b> text</table>",
         {{u"wide", u"", u"c"}, {u"one\ntwo", u"bold text"}}},
        {"only the first table, comments passed over",
         u"<!--StartFragment--><table><tr><td>1</td></tr></table><table><tr><td>2</td></tr></table>",
         {{u"1"}}},
    };
    // A cell spanning two columns yields its text and then an empty cell, so "wide" is followed by
    // "" and "c" stays in the third column. In "p<br>\nq" the raw newline folds away, which leaves
    // one line break.
    for (const Case& c : cases) {
        const auto rows = ReadHtmlTable(c.html);
        ASSERT_TRUE(rows) << c.what;
        EXPECT_EQ(*rows, c.rows) << c.what;
    }
    // HTML without a table gives no result at all, which a caller can tell from a table.
    EXPECT_FALSE(ReadHtmlTable(u"<p>no table</p>"));
}

} // namespace
} // namespace qv::testing
