// A table captioned with paragraph texts (MTEXT), some with formatting, beside single-line texts: 3 columns by 3
// rows between x 0, 40, 80, 120 and y 30, 20, 10, 0.
#include "tests/support/form_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv::testing {
namespace {

using Lines = std::vector<UString>;

// Column 1 holds only paragraph texts, column 3 only single-line texts, and column 2 paragraph
// texts with an empty last cell. The edits and additions in the tests rely on this split.
struct ParagraphTableTest : FormFixture, ::testing::Test {
    StringGrid& grid = form.StringGrid1;
    host::ObjectId title = 0, bolt = 0, count = 0, diameter = 0, remark = 0;

    ParagraphTableTest() {
        // Four lines each way rule the table, which gives the 8 lines and the two counts of 4 in
        // the log.
        for (double x : {0.0, 40.0, 80.0, 120.0})
            drawing.addLine({x, 0, 0}, {x, 30, 0});
        for (double y : {30.0, 20.0, 10.0, 0.0})
            drawing.addLine({0, y, 0}, {120, y, 0});
        // The codes in these braces cover the whole content, so an edit can keep them. Attachment
        // 5 is the middle of the text, so (20, 25) is the centre of the first cell.
        title = drawing.addMText(u"{\\fArial|b1|i0;\\H3;名称}", 5, {20, 25, 0});
        drawing.addMText(u"\\C1;数量", 1, {42, 28, 0});
        drawing.addText(u"備考", 0, {82, 22, 0}, {});
        bolt = drawing.addMText(u"Bolt\\PM10", 1, {2, 18, 0});
        // The outer height code covers the whole content, but the inner colour covers only the 2.
        // The cell shows 12, and a new text cannot keep the inner part.
        count = drawing.addMText(u"{\\H2.5;1{\\C1;2}}", 1, {42, 18, 0});
        remark = drawing.addText(u"std", 0, {82, 12, 0}, {});
        // Mixes three kinds of code: a %% code and a \U+ code that both give Ø, and \~ for a space
        // that does not break.
        diameter = drawing.addMText(u"%%c12 \\U+00D8 a\\~b", 1, {2, 8, 0});
    }

    void acquire() {
        acquireAll();
        form.Memo1.clear();
    }
    // Not for an erased entity: find gives null for it, and the result is dereferenced here.
    const host::memory::MemoryEntity& entity(host::ObjectId id) { return *drawing.find(id); }
    UString reason(int col, int row) { return grid.cellPending(col, row).reason; }
    // The log lines of the last update that speak of cells.
    Lines cellLines() const {
        Lines lines;
        for (const UString& line : form.Memo1.Lines())
            if (line.starts_with(u"Row="))
                lines.push_back(line);
        return lines;
    }
};

TEST_F(ParagraphTableTest, CellsShowTheCharactersAndTheLogCountsTheKinds) {
    acquireAll();
    const Lines& log = form.Memo1.Lines();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[2], u"Line = 8, Text = 7");
    EXPECT_EQ(log[3], u"[取得] 読んだ図形: LINE 8, LWPOLYLINE 0, TEXT 2, MTEXT 5");
    EXPECT_EQ(log[4], u"Yoko = 4, Tate = 4");
    EXPECT_EQ(grid.cell(1, 1), u"名称") << "placed by its attachment point, the middle of the text";
    EXPECT_EQ(grid.cell(2, 1), u"数量");
    EXPECT_EQ(grid.cell(3, 1), u"備考");
    // The \P code of the content becomes a line break in the cell.
    EXPECT_EQ(grid.cell(1, 2), u"Bolt\nM10");
    EXPECT_EQ(grid.cell(2, 2), u"12");
    EXPECT_EQ(grid.cell(1, 3), u"Ø12 Ø a\u00A0b");
    EXPECT_EQ(grid.object(1, 2), bolt);
    EXPECT_EQ(form.Pending.count(), 0);
}

TEST_F(ParagraphTableTest, AnEditKeepsTheWholeContentFormattingAndNamesWhatItLoses) {
    acquire();
    grid.setCell(1, 1, u"品名\n(部品)");
    grid.setCell(2, 2, u"7");
    EXPECT_EQ(grid.cellPending(1, 1).state, PendingState::Changed) << "a paragraph text takes a line break";
    EXPECT_EQ(reason(1, 1), u"");
    // A reason does not always mean a refusal. Here it warns of a loss, and the edit is still
    // written below.
    EXPECT_EQ(reason(2, 2), u"書き込むと MTEXT の途中の書式 ({} \\C) が失われます.");
    form.Button2Click();
    // The line break typed into the cell goes back as \P, inside the braces that were there
    // before.
    EXPECT_EQ(entity(title).text, u"{\\fArial|b1|i0;\\H3;品名\\P(部品)}");
    EXPECT_EQ(entity(title).insertion, (Point{20, 25, 0})) << "its attachment point stays where it was";
    EXPECT_EQ(entity(count).text, u"{\\H2.5;7}");
    EXPECT_EQ(cellLines(), Lines{u"Row= 2, Col= 2 : 書き込むと MTEXT の途中の書式 ({} \\C) が失われます."});
    EXPECT_EQ(form.Memo1.Lines().back(), u"[更新] 編集 = 2, 追加 = 0, 削除 = 0");
    // The cell with the warning is no longer pending either, as its text has been written.
    EXPECT_EQ(form.Pending.count(), 0);

    acquire();
    EXPECT_EQ(grid.cell(1, 1), u"品名\n(部品)");
    EXPECT_EQ(grid.cell(2, 2), u"7");
}

TEST_F(ParagraphTableTest, EscapesWhatTheContentWouldReadAsCodes) {
    acquire();
    // The backslash and both braces would be read as codes, so each gets a backslash in front:
    // C:\{x} is stored as C:\\\{x\}. Reading it again below gives back the typed text.
    grid.setCell(1, 2, u"C:\\{x}");
    // This one is not escaped; the reason tells the user that the drawing will show a degree sign
    // instead.
    grid.setCell(1, 3, u"%%d");
    EXPECT_EQ(reason(1, 2), u"");
    EXPECT_EQ(reason(1, 3), u"図面では「°」と表示されます.");
    form.Button2Click();
    EXPECT_EQ(entity(bolt).text, u"C:\\\\\\{x\\}");
    acquire();
    EXPECT_EQ(grid.cell(1, 2), u"C:\\{x}");
}

TEST_F(ParagraphTableTest, EraseAndAdditionsFollowTheKindOfTheColumn) {
    acquire();
    grid.setCell(1, 3, u"");
    // The copy is modelled on the text one row above, at (42, 18) with height code 2.5, and not on
    // the heading of the column. One row of 10 lower gives (42, 8). The inner colour of that text
    // is not taken over.
    grid.setCell(2, 3, u"9\n10");
    grid.setCell(3, 3, u"two\nlines");
    EXPECT_EQ(grid.cellPending(2, 3).state, PendingState::Added);
    EXPECT_EQ(grid.cellPending(3, 3).state, PendingState::Refused) << "its column has single-line texts only";
    const std::size_t before = drawing.ids().size();
    form.Button2Click();
    EXPECT_EQ(drawing.find(diameter), nullptr);
    // One text erased and one added leave the count as it was. The refused cell adds nothing.
    ASSERT_EQ(drawing.ids().size(), before);
    const host::memory::MemoryEntity& added = entity(drawing.ids().back());
    EXPECT_EQ(added.name, u"AcDbMText");
    EXPECT_EQ(added.text, u"{\\H2.5;9\\P10}") << "the copy takes its reference's whole-content formatting";
    EXPECT_EQ(added.insertion, (Point{42, 8, 0})) << "where its reference stands in its own cell";
    EXPECT_EQ(added.attachment, 1);
    EXPECT_EQ(cellLines(), Lines{u"Row= 3, Col= 3 : 改行またはタブを含むため, 1 行の文字には書き込めません."});
    EXPECT_EQ(form.Memo1.Lines().back(), u"[更新] 編集 = 0, 追加 = 1, 削除 = 1");

    acquire();
    EXPECT_EQ(grid.cell(1, 3), u"");
    EXPECT_EQ(grid.cell(2, 3), u"9\n10");
    EXPECT_EQ(entity(remark).text, u"std");
}

TEST_F(ParagraphTableTest, KindsNotReadAreCountedSoNoTableSaysWhatWasThere) {
    // The fixture's ruling lines are not picked, so only the title can be read. The two dimension
    // classes are counted together as one kind. The table object is counted but yields no grid, so
    // the log ends by saying that no table was found.
    const std::vector<host::ObjectId> picked = {
        drawing.addEntity(u"AcDbTable"), drawing.addEntity(u"AcDbRotatedDimension"),
        drawing.addEntity(u"AcDbAlignedDimension"), title, drawing.addEntity(u"AcDbBlockReference")};
    drawing.scriptPick(picked);
    form.Button1Click();
    EXPECT_EQ(form.Memo1.Lines(),
              (Lines{u"Select = 5", u"0.000 sec", u"Line = 0, Text = 1",
                     u"[取得] 読んだ図形: LINE 0, LWPOLYLINE 0, TEXT 0, MTEXT 1, 表オブジェクト 1",
                     u"[取得] 表として読まなかった図形: 寸法 2, ブロック参照 1", u"Yoko = 0, Tate = 0",
                     u"[取得] 表が見つかりませんでした. 表はそのままです."}));
}

} // namespace
} // namespace qv::testing
