/*
 * Checks how a range of grid cells becomes clipboard text and how such text is read back and
 * written into a grid. A GridRect is given as left, top, right, bottom, and a cell is addressed by
 * column, then row. RangeText and PasteText are tested as inverses and ReadClipboardLines alone
 * for its splitting. The paste tests mostly go through pasted(), which turns the resulting grid
 * into strings where untouched cells show as dots.
 */
#include "grid/range_text.h"
#include "grid/string_grid.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Pieces = std::vector<UString>;

TEST(RangeText, CellsAreJoinedByTabAndEveryRowEndsInCrLf) {
    StringGrid grid(4, 3);
    grid.setCell(1, 1, u"a");
    grid.setCell(2, 1, u"b\tx");
    grid.setCell(1, 2, u"c");
    // Cell 2,2 was not written, but the second row still gets its tab, so it ends as c, tab, CRLF.
    EXPECT_EQ(RangeText(grid, {1, 1, 2, 2}), u"a\t\"b\tx\"\r\nc\t\r\n");
    EXPECT_EQ(RangeText(grid, {1, 1, 1, 1}), u"a\r\n");
}

TEST(RangeText, CellsThatASpreadsheetCouldNotReadBackAreQuoted) {
    StringGrid grid(4, 3);
    grid.setCell(1, 1, u"two\nlines");
    grid.setCell(2, 1, u"\"quoted\" start");
    grid.setCell(1, 2, u"in \"the\" middle");
    grid.setCell(2, 2, u"cr\r");
    // A line break anywhere or a quote at the start forces quoting, and quotes inside a quoted
    // cell are doubled. Quotes in the middle do not, so cell 1,2 is copied as it is.
    EXPECT_EQ(RangeText(grid, {1, 1, 2, 2}),
              u"\"two\nlines\"\t\"\"\"quoted\"\" start\"\r\nin \"the\" middle\t\"cr\r\"\r\n");

    // The copy pastes back to the same cells.
    StringGrid copy(4, 3);
    // The target is one cell, yet the 2 x 2 block is written whole; 0 means that no cell fell
    // outside the grid.
    EXPECT_EQ(PasteText(copy, {1, 1, 1, 1}, RangeText(grid, {1, 1, 2, 2})), 0);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(copy.cell(c, r), grid.cell(c, r)) << c << "," << r;
}

TEST(ReadClipboardLines, FieldsAndQuotes) {
    // An expected line is a list of fields: empty text has no lines, an empty line has no fields,
    // and a trailing tab adds an empty field. A closing quote ends its field, so "q"rest gives q
    // and rest, while an unclosed quote takes in tabs up to the end of the text.
    struct Case {
        const char16_t* text;
        std::vector<Pieces> lines;
    } cases[] = {
        {u"", {}},
        {u"a", {{u"a"}}},
        {u"a\t", {{u"a", u""}}},
        {u"\tz", {{u"", u"z"}}},
        {u"a\t\tb", {{u"a", u"", u"b"}}},
        {u" a \t b", {{u" a ", u" b"}}},
        {u"\"a\tb\"\tc", {{u"a\tb", u"c"}}},
        {u"\"say \"\"hi\"\"\"", {{u"say \"hi\""}}},
        {u"\"open\tto the end", {{u"open\tto the end"}}},
        {u"\"q\"rest\tz", {{u"q", u"rest", u"z"}}},
        {u"\"q\"\t", {{u"q", u""}}},
        {u"x\"y\"", {{u"x\"y\""}}},
        {u"a\r\nb\r\n", {{u"a"}, {u"b"}}},
        {u"a\r\n\r\nb", {{u"a"}, {}, {u"b"}}},
        // A spreadsheet's multi-line cell, anywhere on its line.
        {u"x\t\"p\nq\"\ty\r\nz\r\n", {{u"x", u"p\nq", u"y"}, {u"z"}}},
        {u"\"p\r\nq\"\r\n", {{u"p\r\nq"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadClipboardLines(c.text), c.lines) << toUtf8(c.text);
}

// Pastes into a 5 x 7 grid (one fixed row and column) whose data cells all hold "."; returns rows 1-6 of
// columns 1-4, one string per row with "|" between cells.
std::vector<std::string> pasted(GridRect range, std::u16string_view clipboard) {
    StringGrid grid(5, 7);
    for (int r = 1; r < 7; ++r)
        for (int c = 1; c < 5; ++c)
            grid.setCell(c, r, u".");
    PasteText(grid, range, clipboard);
    std::vector<std::string> rows;
    for (int r = 1; r < 7; ++r) {
        std::string row;
        for (int c = 1; c < 5; ++c) {
            if (c > 1)
                row += '|';
            row += toUtf8(grid.cell(c, r));
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(PasteText, RepeatsTheBlockDownwardsWithinTheRange) {
    EXPECT_EQ(pasted({2, 3, 3, 5}, u"1\t2\r\n"),
              (std::vector<std::string>{".|.|.|.", ".|.|.|.", ".|1|2|.", ".|1|2|.", ".|1|2|.", ".|.|.|."}));
    // Two lines over three rows give x, y, x: the repeat stops at the bottom of the range.
    EXPECT_EQ(pasted({1, 1, 1, 3}, u"x\r\ny\r\n"),
              (std::vector<std::string>{"x|.|.|.", "y|.|.|.", "x|.|.|.", ".|.|.|.", ".|.|.|.", ".|.|.|."}));
}

TEST(PasteText, BlockIsWrittenWholeFromTheTopLeftAndCutOnlyByTheGrid) {
    StringGrid grid(5, 7);
    // Columns 3-4 and rows 5-6 can take 4 of the 9 cells, which leaves 5 to report.
    EXPECT_EQ(PasteText(grid, {3, 5, 3, 5}, u"a\tb\tc\r\nd\te\tf\r\ng\th\ti"), 5) << "the cells beyond the grid";
    EXPECT_EQ(pasted({3, 5, 3, 5}, u"a\tb\tc\r\nd\te\tf\r\ng\th\ti"),
              (std::vector<std::string>{".|.|.|.", ".|.|.|.", ".|.|.|.", ".|.|.|.", ".|.|a|b", ".|.|d|e"}));
}

TEST(PasteText, LinesThatAreEmptyOrBlank) {
    // Empty lines keep their rows and count in the block; only one final blank line is dropped.
    EXPECT_EQ(pasted({1, 1, 1, 6}, u"a\r\n\r\nb\r\n\r\n"),
              (std::vector<std::string>{"a|.|.|.", ".|.|.|.", "b|.|.|.", ".|.|.|.", "a|.|.|.", ".|.|.|."}));
    // The last line holds only blanks and is dropped, so a one-line block fills four rows. In the
    // next case an LF follows the blanks; the empty rest after it is what gets dropped, and the
    // blanks are written as two cells.
    EXPECT_EQ(pasted({1, 1, 1, 4}, u"a\n \t "),
              (std::vector<std::string>{"a|.|.|.", "a|.|.|.", "a|.|.|.", "a|.|.|.", ".|.|.|.", ".|.|.|."}));
    EXPECT_EQ(pasted({1, 1, 1, 2}, u"a\n \t \n"),
              (std::vector<std::string>{"a|.|.|.", " | |.|.", ".|.|.|.", ".|.|.|.", ".|.|.|.", ".|.|.|."}));
    EXPECT_EQ(pasted({1, 1, 2, 2}, u"\r\n"), pasted({1, 1, 2, 2}, u""));
    EXPECT_EQ(pasted({1, 1, 2, 2}, u""),
              (std::vector<std::string>{".|.|.|.", ".|.|.|.", ".|.|.|.", ".|.|.|.", ".|.|.|.", ".|.|.|."}));
}

TEST(PasteText, QuotedFieldsAndEmptyFields) {
    // An empty field overwrites its dot with an empty text, unlike an empty line, which leaves its
    // row as it was.
    EXPECT_EQ(pasted({1, 1, 1, 1}, u"x\t\"a\tb\"\t\t\"say \"\"hi\"\"\"\r\n")[0], "x|a\tb||say \"hi\"");
    // A quoted field holds its LF wherever it stands; the rows below keep their places.
    EXPECT_EQ(pasted({1, 1, 1, 1}, u"a\t\"p\nq\"\tb\r\nc\td\r\n"),
              (std::vector<std::string>{"a|p\nq|b|.", "c|d|.|.", ".|.|.|.", ".|.|.|.", ".|.|.|.", ".|.|.|."}));
}

TEST(PasteText, ObjectsStayAndClearRangeEmptiesTextsOnly) {
    StringGrid grid(4, 3);
    grid.setCell(1, 1, u"old");
    grid.setObject(1, 1, 77);
    PasteText(grid, {1, 1, 1, 1}, u"new");
    EXPECT_EQ(grid.cell(1, 1), u"new");
    EXPECT_EQ(grid.object(1, 1), 77);
    // The rectangle covers the whole 4 x 3 grid, fixed cells included.
    ClearRange(grid, {0, 0, 3, 2});
    EXPECT_EQ(grid.cell(1, 1), u"");
    EXPECT_EQ(grid.object(1, 1), 77);
}

} // namespace
} // namespace qv
