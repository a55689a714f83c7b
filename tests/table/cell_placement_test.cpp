/*
 * Checks how a lattice of column and row edges plus a list of texts becomes a grid with a header
 * row and a header column, and what a copy of such a grid carries over. The fill tests build a
 * DrawingData by hand, pass it to FillMainGrid and read cells, objects or layout back. Column
 * edges ascend and row edges descend, so grid row 1 is the topmost span. Text widths come from a
 * callable given to the fill, so the expected pixels depend on no font.
 */
#include "table/cell_placement.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TVntText text(const char16_t* s, double x, double y, std::int64_t id) {
    return {{x, y, 0}, 0, s, id};
}

// One pixel per code unit, for tests in which the exact text width does not matter.
int widthOfLength(const UString& s) {
    return static_cast<int>(s.size());
}

TEST(FillMainGrid, HeadersTextsAndIds) {
    StringGrid grid;
    DrawingData data;
    data.ColEdges = {0, 10};
    data.RowEdges = {10, 0};
    data.TextList = {text(u"x", 5, 5, 42)};
    ASSERT_TRUE(FillMainGrid(grid, data, widthOfLength));
    // Two edges bound one span, and the header adds one: 2 columns and 2 rows.
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.cell(0, 0), u"");
    EXPECT_EQ(grid.cell(0, 1), u"1");
    EXPECT_EQ(grid.cell(1, 0), u"1");
    EXPECT_EQ(grid.cell(1, 1), u"x");
    EXPECT_EQ(grid.object(1, 1), 42);
}

TEST(FillMainGrid, TextsOnEdgesOrOutsideAreLeftOutAndTheLaterTextWins) {
    StringGrid grid;
    DrawingData data;
    data.ColEdges = {0, 10, 20};
    data.RowEdges = {10, 0};
    // Both "first" and "second" lie in the span x 0..10, y 10..0, so list order alone decides cell
    // (1, 1). The others sit at x = 10, x = 25 and y = 0, so column 2 stays empty with object 0.
    data.TextList = {text(u"first", 5, 5, 1), text(u"on edge", 10, 5, 2), text(u"outside", 25, 5, 3),
                     text(u"on row edge", 15, 0, 4), text(u"second", 6, 6, 5)};
    FillMainGrid(grid, data, widthOfLength);
    EXPECT_EQ(grid.cell(1, 1), u"second");
    EXPECT_EQ(grid.object(1, 1), 5);
    EXPECT_EQ(grid.cell(2, 1), u"");
    EXPECT_EQ(grid.object(2, 1), 0);
}

TEST(FillMainGrid, OldCellsAreEmptiedAndNothingHappensWithoutATable) {
    StringGrid grid(3, 3);
    grid.setCell(2, 2, u"old");
    grid.setObject(2, 2, 9);
    DrawingData data;
    data.ColEdges = {0, 10, 20};
    data.RowEdges = {10};
    data.TextList = {text(u"x", 5, 5, 1)};
    EXPECT_FALSE(FillMainGrid(grid, data, widthOfLength)) << "one horizontal line is no table";
    EXPECT_EQ(grid.cell(2, 2), u"old");
    // Three edges each way give a 3 x 3 grid again. Cell (2, 2) therefore survives the resize, and
    // its old text and object can only vanish if the fill empties them.
    data.RowEdges = {20, 10, 0};
    data.TextList = {text(u"x", 25, 5, 1)};
    EXPECT_TRUE(FillMainGrid(grid, data, widthOfLength));
    EXPECT_EQ(grid.cell(2, 2), u"");
    EXPECT_EQ(grid.object(2, 2), 0);
    EXPECT_EQ(grid.colWidth(1), 40) << "no text fell in: widths unchanged";
}

TEST(FillMainGrid, ColumnWidthsFollowTheTextsAndTheDrawing) {
    // Column 1 is 20 units wide and holds a 100-pixel text: 110 * 1.4 = 154 px, and a scale of 20/110 units per
    // pixel. Column 2, 2 units wide, then gets Round(11) + 2 = 13 -> 18 px; column 3, 10 units wide, gets 57
    // and keeps the default.
    StringGrid grid;
    DrawingData data;
    data.ColEdges = {0, 20, 22, 32};
    data.RowEdges = {10, 0};
    data.TextList = {text(u"wide", 10, 5, 1), text(u"n", 21, 5, 2)};
    FillMainGrid(grid, data, [](const UString& s) { return s == u"wide" ? 100 : 20; });
    EXPECT_EQ(grid.colWidth(1), 154);
    // The column's own 20-pixel text would give (20 + 10) * 1.4 = 42 by the rule of column 1, so
    // 18 shows that the scale decides here.
    EXPECT_EQ(grid.colWidth(2), 18);
    EXPECT_EQ(grid.colWidth(3), 40);
}

TEST(FillMainGrid, WidthsAreTruncatedInIntegersAndANewTableStartsAfresh) {
    StringGrid grid(8, 8);
    grid.setColWidth(2, 300);
    grid.setLeftCol(3);
    grid.setTopRow(4);
    DrawingData data;
    data.ColEdges = {0, 100, 300};
    data.RowEdges = {10, 0};
    // 35 + 10 = 45 pixels: 45 * 1.4 is 62.999... in doubles, 63 exactly.
    data.TextList = {text(u"t", 50, 5, 1)};
    ASSERT_TRUE(FillMainGrid(grid, data, [](const UString&) { return 35; }));
    EXPECT_EQ(grid.colWidth(1), 63);
    // Column 2 is 200 units wide, or 90 + 2 = 92 pixels at 100/45 units per pixel. Like the 57 in
    // the test above, that leaves the default standing, so 300 here would mean the width was never
    // reset.
    EXPECT_EQ(grid.colWidth(2), StringGrid::kDefaultColWidth) << "the previous table's width";
    EXPECT_EQ(grid.LeftCol(), 1);
    EXPECT_EQ(grid.TopRow(), 1);
}

TEST(FillMainGrid, ANarrowerSecondTextLeavesTheWidth) {
    StringGrid grid;
    DrawingData data;
    data.ColEdges = {0, 100};
    data.RowEdges = {20, 10, 0};
    // Both texts fall in column 1, in rows 1 and 2. The second asks for only (20 + 10) * 1.4 = 42
    // pixels, less than the 154 already set.
    data.TextList = {text(u"wide", 10, 15, 1), text(u"n", 10, 5, 2)};
    FillMainGrid(grid, data, [](const UString& s) { return s == u"wide" ? 100 : 20; });
    EXPECT_EQ(grid.colWidth(1), 154);
}

TEST(FillMainGrid, FixedCountsAreLoweredOnlyWhenTheyNoLongerFit) {
    StringGrid grid(6, 6);
    grid.setFixedRows(3);
    grid.setFixedCols(3);
    DrawingData data;
    data.ColEdges = {0, 10, 20, 30, 40};
    data.RowEdges = {10, 0};
    data.TextList = {text(u"x", 5, 5, 1)};
    FillMainGrid(grid, data, widthOfLength);
    // Five column edges give 5 columns, which still hold 3 fixed ones. Two row edges give 2 rows,
    // so the fixed rows drop to 1 and a data row remains.
    EXPECT_EQ(grid.FixedCols(), 3);
    EXPECT_EQ(grid.FixedRows(), 1);
}

TEST(CopyGridTest, CopiesCountsTextsAndObjectsButNotLayout) {
    StringGrid source(3, 4);
    source.setCell(2, 3, u"t");
    source.setObject(2, 3, 77);
    source.setColWidth(1, 99);
    // Larger than the source both ways, so the copy has to shrink it and drop the cell at (7, 7).
    StringGrid destination(8, 8);
    destination.setCell(7, 7, u"gone");
    CopyGrid(source, destination);
    EXPECT_EQ(destination.ColCount(), 3);
    EXPECT_EQ(destination.RowCount(), 4);
    EXPECT_EQ(destination.cell(2, 3), u"t");
    EXPECT_EQ(destination.object(2, 3), 77);
    EXPECT_EQ(destination.colWidth(1), 40);
    EXPECT_EQ(destination.objectCountBelowRow0(2), 1);
}

} // namespace
} // namespace qv
