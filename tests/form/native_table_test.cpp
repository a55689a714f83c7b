// A table object picked with the lines drawn beside it: 3 rows of 3 columns, the title merged over the first row,
// an empty cell at the end of the second row, a formatted text in the last cell.
#include "tests/support/form_fixture.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

using Lines = std::vector<UString>;

// The cells are listed row by row, so grid cell (column, row) is at index (row - 1) * 3 + column -
// 1: cell (1, 2) is index 3 and cell (3, 2) is index 5. The merge counts from 0, its last number
// being the third column. Two contents carry formatting codes, one inside braces and one as a bare
// prefix.
host::memory::MemoryTable partsTable() {
    host::memory::MemoryTable table;
    table.rows = 3;
    table.columns = 3;
    table.cells = {u"{\\fArial|b1;部品表}", u"", u"", u"品名", u"数量", u"", u"Bolt", u"4", u"\\C1;Nut"};
    table.merged = {{0, 0, 0, 2}};
    table.rowHeights = {8, 6, 6};
    table.columnWidths = {30, 20, 25};
    return table;
}

// Each test starts with a table, one line and one text in the drawing. The line and the text alone
// could not give a 3 by 3 grid, so the cells the tests see must come from the table.
struct NativeTableTest : FormFixture, ::testing::Test {
    StringGrid& grid = form.StringGrid1;
    host::ObjectId table = 0;

    NativeTableTest() {
        drawing.addLine({0, 0, 0}, {100, 0, 0});
        drawing.addText(u"図番", 0, {1, -5, 0}, {});
        table = drawing.addTable(partsTable(), {100, 50, 0});
    }
    // Gives the raw contents with their formatting codes, looked up in the drawing at each call,
    // so it shows what an update really wrote and not what the grid displays.
    const std::vector<UString>& cells() { return drawing.find(table)->table.cells; }
    void acquire() {
        acquireAll();
        form.Memo1.clear();
    }
};

TEST_F(NativeTableTest, ThePickGivesTheTablesOwnGridAndTheLogSaysSo) {
    acquireAll();
    // The whole log is compared, so the wording, the order and the elapsed time all have to match.
    // The 2 objects named as unused are the line and the text beside the table.
    EXPECT_EQ(
        form.Memo1.Lines(),
        (Lines{u"Select = 3", u"0.000 sec", u"Line = 1, Text = 1",
               u"[取得] 読んだ図形: LINE 1, LWPOLYLINE 0, TEXT 1, MTEXT 0, 表オブジェクト 1",
               u"[取得] 表オブジェクト (ID " + hexUpper(table, 0) + u") を表として読みました: 3 行 × 3 列, 結合セル 1.",
               u"[取得] 一緒に選ばれた線と文字 (2 個) は使わず, 表オブジェクトの行と列で表を作りました.",
               u"Yoko = 4, Tate = 4"}));
    // Three rows and three columns plus the heading row and heading column at index 0. The check
    // stops the test before cells of a wrongly sized grid are read.
    ASSERT_EQ(grid.RowCount(), 4);
    ASSERT_EQ(grid.ColCount(), 4);
    // Cells (2, 1) and (3, 1) are left out because the merged title covers them.
    const Lines shown = {grid.cell(1, 1), grid.cell(1, 2), grid.cell(2, 2), grid.cell(3, 2),
                         grid.cell(1, 3), grid.cell(2, 3), grid.cell(3, 3)};
    EXPECT_EQ(shown, (Lines{u"部品表", u"品名", u"数量", u"", u"Bolt", u"4", u"Nut"}));
    // The grid's region counts from 1 and runs from column 1 to column 3 within row 1.
    EXPECT_EQ(grid.mergedRegions(), (std::vector<MergedRegion>{{{1, 1, 3, 1}, 1, 1}}));
    EXPECT_EQ(form.Pending.count(), 0);
    // Column 3, row 2 is the empty cell, so a place is named even where there is no text. The
    // status bar gives the row first, hence (2, 3).
    grid.mouseDown(MouseButton::Left, {}, 3, 2);
    EXPECT_EQ(form.StatusBar1.panel(0), u" ID = " + hexUpper(table, 8) + u" (2, 3)")
        << "a cell names its table and its place there";
}

TEST_F(NativeTableTest, EditsAreWrittenIntoTheCellsEmptyingClearsAndTypingFills) {
    acquire();
    grid.setCell(1, 1, u"部品一覧");
    // This cell has a text and the next one has none, so emptying the first counts as an erasure
    // and filling the second as an addition. In the written contents they are indices 7 and 5.
    grid.setCell(2, 3, u"");
    grid.setCell(3, 2, u"備考");
    grid.setCell(3, 3, u"Nut M8");
    EXPECT_EQ(grid.cellPending(2, 3).state, PendingState::Erased);
    EXPECT_EQ(grid.cellPending(3, 2).state, PendingState::Added) << "an empty cell of the table takes a text";
    form.Button2Click();
    EXPECT_EQ(cells(), (std::vector<UString>{u"{\\fArial|b1;部品一覧}", u"", u"", u"品名", u"数量", u"備考", u"Bolt",
                                             u"", u"\\C1;Nut M8"}))
        << "each under its whole-content formatting";
    EXPECT_EQ(form.Memo1.Lines().back(), u"[更新] 編集 = 2, 追加 = 1, 削除 = 1");
    EXPECT_EQ(form.Pending.count(), 0);

    acquire();
    EXPECT_EQ(grid.cell(1, 1), u"部品一覧");
    EXPECT_EQ(grid.cell(3, 2), u"備考");
    EXPECT_EQ(grid.cell(2, 3), u"");
}

TEST_F(NativeTableTest, ACellTheHostRefusesFailsAloneAndKeepsItsEdit) {
    acquire();
    grid.setCell(1, 2, u"名称");
    grid.setCell(2, 2, u"個数");
    // Makes writing a cell's text fail with this message, which has to reach the cell's reason
    // unchanged.
    drawing.failOn("Table.SetText", std::nullopt, u"Cell locked");
    form.Button2Click();
    drawing.clearFailures();
    EXPECT_EQ(cells()[3], u"品名");
    EXPECT_EQ(grid.cellPending(1, 2).state, PendingState::Failed);
    EXPECT_EQ(grid.cellPending(1, 2).reason, u"表のセルに書き込めません: Cell locked");
    // Nothing is typed again before this second update, so the new text can only come from the
    // edit that was kept when the first attempt failed.
    form.Button2Click();
    EXPECT_EQ(cells()[3], u"名称");
    EXPECT_EQ(cells()[4], u"個数");
}

TEST_F(NativeTableTest, OfSeveralTablesTheFirstPickedIsReadAndTheLogSaysSo) {
    host::memory::MemoryTable other = partsTable();
    other.cells[3] = u"Other";
    const host::ObjectId second = drawing.addTable(other, {0, 100, 0});
    // The table added last is picked first, so reading "Other" shows that the order of the pick
    // decides, not the order in the drawing.
    drawing.scriptPick({second, table});
    form.Button1Click();
    EXPECT_EQ(grid.cell(1, 2), u"Other");
    const Lines& log = form.Memo1.Lines();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        u"[取得] 表オブジェクトが 2 個選ばれました. 最初に選ばれた 1 個だけを読みました."),
              log.end());
}

} // namespace
} // namespace qv::testing
