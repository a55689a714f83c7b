/*
 * Checks which texts of a drawing the filled grid does not show and how the user learns of them.
 * FindLeftOutTexts picks out texts that lie in no cell or that a later text in the same lattice
 * cell covers, LeftOutReport words them as log lines, and NoteHiddenTexts writes the covered ones
 * into cell notes. The notes must be added after FillMainGrid, because a fill clears them. For
 * merged fields the notes go further than the log and also list texts that are shown in none of
 * the field's cells.
 */
#include "table/cell_placement.h"
#include "table/left_out_texts.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Lines = std::vector<UString>;

TVntText text(const char16_t* s, double x, double y) {
    return {{x, y, 0}, 0, s, 0};
}

// Two columns (0..10, 10..20) and one row (10..0).
DrawingData twoCells(std::vector<TVntText> texts) {
    DrawingData data;
    data.ColEdges = {0, 10, 20};
    data.RowEdges = {10, 0};
    data.TextList = std::move(texts);
    return data;
}

TEST(LeftOutTexts, TextsInNoCellAndTextsALaterOneHidesAreReportedInListOrder) {
    // "first", "second" and "third" share cell (1, 1), where the last one wins, so two of them are
    // hidden. "on edge" and "outside" lie in no cell, which makes 4 left out and, with the
    // heading, 5 lines.
    const DrawingData data = twoCells({text(u"first", 5, 5), text(u"on edge", 10, 5), text(u"shown", 15, 5),
                                       text(u"outside", -2.5, 5), text(u"second", 6, 6), text(u"third", 4, 4)});
    const std::vector<LeftOutText> leftOut = FindLeftOutTexts(data);
    ASSERT_EQ(leftOut.size(), 4u);
    EXPECT_EQ(LeftOutReport(data, leftOut), (Lines{
                                                u"[取得] 表示されない文字 = 4",
                                                u"X= 5.000, Y= 5.000 「first」 : Row= 1, Col= 1 の文字に隠れています.",
                                                u"X= 10.000, Y= 5.000 「on edge」 : セルの外です.",
                                                u"X= -2.500, Y= 5.000 「outside」 : セルの外です.",
                                                u"X= 6.000, Y= 6.000 「second」 : Row= 1, Col= 1 の文字に隠れています.",
                                            }));

    StringGrid grid;
    FillMainGrid(grid, data, [](const UString&) { return 0; });
    NoteHiddenTexts(grid, data, leftOut);
    EXPECT_EQ(grid.cell(1, 1), u"third");
    // Only the covered texts are noted, in list order. Those outside the lattice have no cell to
    // carry a note and appear in the report alone.
    EXPECT_EQ(grid.cellNote(1, 1), u"隠れている文字:\n「first」 X= 5.000, Y= 5.000\n「second」 X= 6.000, Y= 6.000");
    EXPECT_EQ(grid.cellNote(2, 1), u"") << "a cell that hides nothing has no note";
}

// The two cells joined into one field: it shows the last of its texts, and its note lists the others, whichever
// lattice cell they lie in, while every lattice cell keeps its own text for the update.
TEST(LeftOutTexts, AMergedFieldNotesEveryTextItDoesNotShow) {
    struct Case {
        const char* name;
        std::vector<TVntText> texts;
        UString note; // of the field, in the cell of the text it shows
        UString left, right;
    };
    const Case cases[] = {
        {"texts in both cells",
         {text(u"first", 5, 5), text(u"second", 15, 5), text(u"shown", 16, 5)},
         u"隠れている文字:\n「first」 X= 5.000, Y= 5.000\n「second」 X= 15.000, Y= 5.000",
         u"first",
         u"shown"},
        {"the shown text in the left cell",
         {text(u"right", 15, 5), text(u"left", 5, 5)},
         u"隠れている文字:\n「right」 X= 15.000, Y= 5.000",
         u"left",
         u"right"},
        {"one text", {text(u"alone", 15, 5)}, u"", u"", u"alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingData data = twoCells(c.texts);
        // Columns 1 to 2 of row 1, both ends included. This has to be set before the fill, which
        // hands the regions to the grid together with the cell whose text each one shows.
        data.MergedCells = {{1, 1, 2, 1}};
        StringGrid grid;
        FillMainGrid(grid, data, [](const UString&) { return 0; });
        const std::vector<LeftOutText> leftOut = FindLeftOutTexts(data);
        NoteHiddenTexts(grid, data, leftOut);
        // The tip is the same from either cell of the field, while the note itself is stored in
        // the cell of the shown text: column 2 in the first case, column 1 in the second.
        EXPECT_EQ(grid.cellTip(1, 1), c.note) << "the field's tooltip";
        EXPECT_EQ(grid.cellTip(2, 1), c.note);
        const MergedRegion& field = grid.mergedRegions().at(0);
        EXPECT_EQ(grid.cellNote(field.textCol, field.textRow), c.note) << "the cell the painters mark the field by";
        EXPECT_EQ(grid.cell(1, 1), c.left);
        EXPECT_EQ(grid.cell(2, 1), c.right);
        // The report goes by lattice cell. Only the first case has two texts in one cell, "second"
        // under "shown", which gives a heading and one line. "first" is noted on the field but not
        // reported, since it still has a cell of its own.
        EXPECT_EQ(LeftOutReport(data, leftOut).size(), c.texts.size() == 3 ? 2u : 0u) << "the log stays as it was";
    }
}

// The same texts over a lattice of thousands of cells, most of them empty, as over two cells: what is hidden and
// what lies outside does not depend on how many cells hold no text.
TEST(LeftOutTexts, ALatticeOfFarMoreCellsThanTextsFindsTheSameTexts) {
    for (const int columns : {2, 20000}) {
        SCOPED_TRACE(columns);
        DrawingData data;
        // One more edge than columns, since n columns need n + 1 edges.
        for (int c = 0; c <= columns; ++c)
            data.ColEdges.push_back(10.0 * c);
        data.RowEdges = {10, 0, -10};
        // "hidden" and "shown" share cell (1, 1), and "below" is alone in column 2 of row 2. That
        // leaves the indexes 0, 1 and 4 as left out, whatever the column count.
        data.TextList = {text(u"hidden", 5, 5), text(u"outside", -5, 5), text(u"shown", 6, 6), text(u"below", 15, -5),
                         text(u"on edge", 10, 5)};
        const std::vector<LeftOutText> leftOut = FindLeftOutTexts(data);
        ASSERT_EQ(leftOut.size(), 3u);
        EXPECT_EQ(leftOut[0].textIndex, 0u);
        EXPECT_EQ(leftOut[0].col, 1);
        EXPECT_EQ(leftOut[0].row, 1);
        EXPECT_EQ(leftOut[1].textIndex, 1u);
        // Column 0, the header column, stands for a text that lies in no cell.
        EXPECT_EQ(leftOut[1].col, 0);
        EXPECT_EQ(leftOut[2].textIndex, 4u);
    }
}

TEST(LeftOutTexts, EveryTextShownSaysNothing) {
    const DrawingData data = twoCells({text(u"a", 5, 5), text(u"b", 15, 5)});
    EXPECT_TRUE(FindLeftOutTexts(data).empty());
    // With nothing left out, even the heading with the count is omitted.
    EXPECT_TRUE(LeftOutReport(data, {}).empty());
}

TEST(LeftOutTexts, TheListIsCutWithACountOfTheRest) {
    std::vector<TVntText> texts;
    for (std::size_t i = 0; i < kListedLeftOutTexts + 3; ++i)
        texts.push_back(text(u"x", 30, 5));
    const DrawingData data = twoCells(texts);
    const Lines lines = LeftOutReport(data, FindLeftOutTexts(data));
    // The heading, the listed texts and a closing line for the rest. The heading counts all 23,
    // the 20 listed and the 3 that are cut.
    ASSERT_EQ(lines.size(), kListedLeftOutTexts + 2);
    EXPECT_EQ(lines.front(), u"[取得] 表示されない文字 = 23");
    EXPECT_EQ(lines.back(), u"… ほか 3 件");
}

TEST(LeftOutTexts, NotesGoWithTheCellsAndANewFillClearsThem) {
    DrawingData data = twoCells({text(u"hidden", 15, 5), text(u"shown", 16, 5)});
    StringGrid grid;
    FillMainGrid(grid, data, [](const UString&) { return 0; });
    NoteHiddenTexts(grid, data, FindLeftOutTexts(data));
    ASSERT_FALSE(grid.cellNote(2, 1).empty());
    StringGrid snapshot;
    CopyGrid(grid, snapshot);
    EXPECT_EQ(snapshot.cellNote(2, 1), u"") << "the snapshot holds texts and ids only";

    // The new text falls in the same cell (2, 1), so the note would remain if the fill replaced
    // only the text.
    data.TextList = {text(u"alone", 15, 5)};
    FillMainGrid(grid, data, [](const UString&) { return 0; });
    EXPECT_EQ(grid.cellNote(2, 1), u"");
}

} // namespace
} // namespace qv
