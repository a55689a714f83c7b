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
    EXPECT_EQ(grid.cellNote(1, 1), u"隠れている文字:\n「first」 X= 5.000, Y= 5.000\n「second」 X= 6.000, Y= 6.000");
    EXPECT_EQ(grid.cellNote(2, 1), u"") << "a cell that hides nothing has no note";
}

TEST(LeftOutTexts, EveryTextShownSaysNothing) {
    const DrawingData data = twoCells({text(u"a", 5, 5), text(u"b", 15, 5)});
    EXPECT_TRUE(FindLeftOutTexts(data).empty());
    EXPECT_TRUE(LeftOutReport(data, {}).empty());
}

TEST(LeftOutTexts, TheListIsCutWithACountOfTheRest) {
    std::vector<TVntText> texts;
    for (std::size_t i = 0; i < kListedLeftOutTexts + 3; ++i)
        texts.push_back(text(u"x", 30, 5));
    const DrawingData data = twoCells(texts);
    const Lines lines = LeftOutReport(data, FindLeftOutTexts(data));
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

    data.TextList = {text(u"alone", 15, 5)};
    FillMainGrid(grid, data, [](const UString&) { return 0; });
    EXPECT_EQ(grid.cellNote(2, 1), u"");
}

} // namespace
} // namespace qv
