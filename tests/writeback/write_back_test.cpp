#include "tests/support/form_fixture.h"
#include "writeback/new_text_position.h"
#include "writeback/single_line_text.h"
#include "writeback/write_back.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv::testing {
namespace {

using Lines = std::vector<UString>;
using host::ObjectId;

// Column edges 0, 100, 250 and row edges 50, 40, 30: two data rows and two data columns.
struct WriteBackTest : FormFixture, ::testing::Test {
    ObjectId topLeft = 0, bottomLeft = 0, bottomRight = 0;

    WriteBackTest() {
        for (double x : {0.0, 100.0, 250.0})
            drawing.addLine({x, 30, 0}, {x, 50, 0});
        for (double y : {50.0, 40.0, 30.0})
            drawing.addLine({0, y, 0}, {250, y, 0});
        topLeft = drawing.addText(u"top", 0, {5, 45, 0}, {});
        bottomLeft = drawing.addText(u"left", 0, {5, 33, 0}, {});
        bottomRight = drawing.addText(u"ref", 1, {0, 0, 0}, {110, 33, 7});
        drawing.find(bottomRight)->layer = u"NOTES";
        acquireAll();
        drawing.calls.clear();
        form.Memo1.clear();
    }

    StringGrid& grid() { return form.StringGrid1; }
    long count(const std::string& call) const { return std::count(drawing.calls.begin(), drawing.calls.end(), call); }
};

TEST_F(WriteBackTest, UnchangedGridOnlyAttaches) {
    form.Button2Click();
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"attach", "Application.ActiveDocument", "Document.FullName",
                                                       "Document.Opening"}));
    EXPECT_EQ(form.Memo1.Lines(), Lines{u"[更新] 編集 = 0, 追加 = 0, 削除 = 0"});
}

TEST_F(WriteBackTest, EditEraseAndAddInOneRun) {
    grid().setCell(1, 1, u"TOP");
    grid().setCell(1, 2, u"");
    grid().setCell(2, 1, u"new");
    form.Button2Click();

    EXPECT_EQ(form.Memo1.Lines(), Lines{u"[更新] 編集 = 1, 追加 = 1, 削除 = 1"});
    EXPECT_EQ(drawing.find(topLeft)->text, u"TOP");
    EXPECT_EQ(drawing.find(bottomLeft), nullptr);
    EXPECT_EQ(grid().object(1, 2), 0);

    const ObjectId added = grid().object(2, 1);
    ASSERT_NE(added, 0);
    const host::memory::MemoryEntity* copy = drawing.find(added);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text, u"new");
    EXPECT_EQ(copy->alignmentPoint, (Point{110, 43, 0})) << "same offset from its cell as the reference, z 0";
    EXPECT_EQ(copy->layer, u"NOTES");

    const TVntText& record = form.data.TextList.back();
    EXPECT_EQ(record.objID, added);
    EXPECT_EQ(record.sText, u"new");
    EXPECT_EQ(record.base, (Point{110, 43, 0}));
    EXPECT_EQ(form.StringGrid2.object(2, 1), added) << "the snapshot takes the updated grid";

    EXPECT_EQ(count("Document.Regen(0)"), 1);
    EXPECT_EQ(drawing.calls.back(), "Document.Regen(0)");
}

// The texts a cell hides were never shown in the grid: emptying the cell erases only the text it shows, and the
// next acquisition shows the last hidden one, as the emptied cell said it would.
TEST_F(WriteBackTest, AnEmptiedCellErasesOnlyItsOwnText) {
    const ObjectId under = drawing.addText(u"under", 0, {6, 44, 0}, {});
    const ObjectId over = drawing.addText(u"over", 0, {7, 46, 0}, {});
    acquireAll();
    ASSERT_EQ(grid().cell(1, 1), u"over");
    ASSERT_FALSE(grid().cellNote(1, 1).empty());
    form.Memo1.clear();
    grid().setCell(1, 1, u"");
    EXPECT_EQ(form.Pending.state(1, 1), PendingState::Erased);
    EXPECT_EQ(grid().cellTip(1, 1).substr(0, grid().cellTip(1, 1).find(u'\n')),
              u"次の取得では「under」が表示されます.");
    form.Button2Click();

    EXPECT_EQ(drawing.find(over), nullptr);
    EXPECT_NE(drawing.find(under), nullptr);
    EXPECT_NE(drawing.find(topLeft), nullptr);
    EXPECT_EQ(form.Memo1.Lines(), (Lines{u"[更新] 編集 = 0, 追加 = 0, 削除 = 1"}));
    acquireAll();
    EXPECT_EQ(grid().cell(1, 1), u"under") << "the text the emptied cell named";
}

TEST_F(WriteBackTest, AnEditedCellKeepsTheTextsItHides) {
    const ObjectId under = drawing.addText(u"under", 0, {6, 44, 0}, {});
    const ObjectId over = drawing.addText(u"over", 0, {7, 46, 0}, {});
    acquireAll();
    grid().setCell(1, 1, u"OVER");
    form.Button2Click();
    EXPECT_EQ(drawing.find(over)->text, u"OVER");
    EXPECT_EQ(drawing.find(under)->text, u"under");
    acquireAll();
    EXPECT_EQ(grid().cell(1, 1), u"OVER");
}

TEST_F(WriteBackTest, ComparisonIsExactAndABlankIsNotEmpty) {
    grid().setCell(1, 1, u"Top");
    grid().setCell(1, 2, u" ");
    form.Button2Click();
    EXPECT_EQ(drawing.find(topLeft)->text, u"Top");
    EXPECT_EQ(drawing.find(bottomLeft)->text, u" ");
    EXPECT_EQ(count("Document.Regen(0)"), 0) << "edits alone never regenerate";
    EXPECT_EQ(form.Memo1.Lines(), Lines{u"[更新] 編集 = 2, 追加 = 0, 削除 = 0"});
}

TEST_F(WriteBackTest, FailuresStayInTheirCellAndAreLoggedInWalkOrder) {
    // (1,1): its text was erased in the drawing; (2,1): column 2 has a reference; (1,2): unchanged.
    drawing.erase(topLeft);
    grid().setCell(1, 1, u"gone");
    grid().setCell(2, 1, u"fine");
    grid().setCell(2, 2, u"");
    form.Button2Click();
    form.Button2Click();
    EXPECT_EQ(form.Memo1.Lines(),
              (Lines{u"Row= 1, Col= 1 : 無効な ObjectID です.", u"[更新] 編集 = 0, 追加 = 1, 削除 = 1",
                     u"Row= 1, Col= 1 : 無効な ObjectID です.", u"[更新] 編集 = 0, 追加 = 0, 削除 = 0"}));
    EXPECT_EQ(form.data.TextList[0].sText, u"top") << "a failed cell changes nothing";
}

TEST_F(WriteBackTest, NoReferenceBelowRowOne) {
    // Column 2's only text is erased, so nothing in rows 2 and below can serve as a reference.
    grid().setCell(2, 2, u"");
    form.Button2Click();
    grid().setCell(2, 1, u"a");
    grid().setCell(2, 2, u"b");
    form.Memo1.clear();
    form.Button2Click();
    EXPECT_EQ(form.Memo1.Lines(), (Lines{u"Row= 1, Col= 2 : 参照可能な ObjectID が見つかりません.",
                                         u"Row= 2, Col= 2 : 参照可能な ObjectID が見つかりません.",
                                         u"[更新] 編集 = 0, 追加 = 0, 削除 = 0"}));
}

TEST_F(WriteBackTest, AFailedNewTextLeavesNoCopyBehind) {
    const std::size_t entities = drawing.size();
    const std::size_t texts = form.data.TextList.size();
    drawing.failOn("Entity.Update");
    grid().setCell(2, 1, u"new");
    form.Button2Click();
    form.Button2Click();
    EXPECT_EQ(drawing.size(), entities);
    EXPECT_EQ(form.data.TextList.size(), texts);
    EXPECT_EQ(grid().object(2, 1), 0);
    EXPECT_EQ(form.Memo1.Lines()[0], u"Row= 1, Col= 2 : 参照可能な ObjectID が見つかりません.");

    drawing.clearFailures();
    form.Button2Click();
    EXPECT_EQ(drawing.size(), entities + 1) << "the retry makes exactly one text";
}

TEST_F(WriteBackTest, ACopyThatCannotBeRemovedIsReported) {
    drawing.failOn("Text.setTextString");
    drawing.failOn("Entity.Delete");
    grid().setCell(2, 1, u"new");
    form.Button2Click();
    EXPECT_EQ(form.Memo1.Lines()[0],
              u"Row= 1, Col= 2 : 参照可能な ObjectID が見つかりません. (複製した文字を削除できませんでした.)");
}

// The whole update is one step of the host's undo, and the mark is closed when the update fails half-way too.
TEST_F(WriteBackTest, TheUpdateIsBracketedByTheHostsUndoMarks) {
    const auto at = [&](const std::string& call) {
        return std::find(drawing.calls.begin(), drawing.calls.end(), call) - drawing.calls.begin();
    };
    const auto isEdit = [](const std::string& call) {
        return call.starts_with("Text.set") || call.starts_with("Entity.Copy") || call.starts_with("Entity.Delete");
    };
    grid().setCell(1, 1, u"TOP");
    grid().setCell(1, 2, u"");
    grid().setCell(2, 1, u"new");
    form.Button2Click();
    const auto firstEdit = std::find_if(drawing.calls.begin(), drawing.calls.end(), isEdit) - drawing.calls.begin();
    const auto lastEdit = drawing.calls.rend() - std::find_if(drawing.calls.rbegin(), drawing.calls.rend(), isEdit) - 1;
    EXPECT_EQ(count("Document.StartUndoMark"), 1);
    EXPECT_EQ(count("Document.EndUndoMark"), 1);
    EXPECT_LT(at("Document.StartUndoMark"), firstEdit);
    EXPECT_GT(at("Document.EndUndoMark"), lastEdit);
    EXPECT_LT(at("Document.EndUndoMark"), at("Document.Regen(0)"));

    drawing.calls.clear();
    grid().setCell(1, 1, u"TOP again");
    grid().setCell(2, 2, u"");
    platform.onProcessMessages = [] { throw std::runtime_error("the tool is stopped"); };
    form.dispatch([&] { form.Button2Click(); });
    EXPECT_EQ(platform.errors, Lines{u"the tool is stopped"});
    EXPECT_EQ(count("Document.StartUndoMark"), 1);
    EXPECT_EQ(drawing.calls.back(), "Document.EndUndoMark");
}

// Both commands end at once without a host, as they always have, but say so: a command that ends without a
// trace looks like a broken tool.
TEST_F(WriteBackTest, HostNotRunningIsLoggedAndWritesNothing) {
    server.running = false;
    grid().setCell(1, 1, u"x");
    form.Button2Click();
    EXPECT_EQ(form.Memo1.Lines(), Lines{u"[更新] ホスト CAD が起動していません."});
    EXPECT_TRUE(drawing.calls.empty());
    EXPECT_EQ(form.Pending.state(1, 1), PendingState::Changed) << "the edit is still to be written";

    form.Memo1.clear();
    platform.answerYes = true;
    form.Button1Click();
    EXPECT_EQ(form.Memo1.Lines(), Lines{u"[取得] ホスト CAD が起動していません."});
    EXPECT_EQ(grid().cell(1, 1), u"x");
    EXPECT_EQ(form.Pending.state(1, 1), PendingState::Changed);
}

// The table's ids belong to the drawing it was read from. Another drawing, or the same file opened again, may
// hold other texts under them: 更新 writes nothing there and keeps the edits for the drawing they belong to.
TEST_F(WriteBackTest, UpdateRefusesADocumentTheTableWasNotReadFrom) {
    struct Case {
        const char* what;
        const char16_t* activeName;
        Lines log;
    };
    const Case cases[] = {
        {"another drawing",
         u"C:\\drawings\\other.dwg",
         {u"[更新] 表を取得した図面は「C:\\drawings\\table.dwg」ですが, アクティブな図面は「C:\\drawings\\other.dwg」"
          u"です. 何も書き込みませんでした."}},
        {"the same file opened again",
         u"C:\\drawings\\table.dwg",
         {u"[更新] 図面「C:\\drawings\\table.dwg」は表を取得した後に開き直されています. 何も書き込みませんでした. "
          u"取得し直してください."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormFixture fx;
        for (double x : {0.0, 100.0, 250.0})
            fx.drawing.addLine({x, 30, 0}, {x, 50, 0});
        for (double y : {50.0, 40.0, 30.0})
            fx.drawing.addLine({0, y, 0}, {250, y, 0});
        const ObjectId top = fx.drawing.addText(u"top", 0, {5, 45, 0}, {});
        const ObjectId left = fx.drawing.addText(u"left", 0, {5, 33, 0}, {});
        fx.acquireAll();
        fx.form.Memo1.clear();
        fx.form.StringGrid1.setCell(1, 1, u"TOP");
        fx.form.StringGrid1.setCell(1, 2, u"");
        fx.drawing.reopen(c.activeName);
        fx.drawing.calls.clear();
        fx.form.Button2Click();

        EXPECT_EQ(fx.form.Memo1.Lines(), c.log);
        EXPECT_EQ(fx.drawing.find(top)->text, u"top");
        EXPECT_NE(fx.drawing.find(left), nullptr);
        EXPECT_EQ(
            std::count_if(fx.drawing.calls.begin(), fx.drawing.calls.end(),
                          [](const std::string& call) { return call.rfind("Document.ObjectIdToObject", 0) == 0; }),
            0);
        EXPECT_EQ(fx.form.StringGrid1.cell(1, 1), u"TOP");
        EXPECT_EQ(fx.form.Pending.count(), 2) << "the edits stay pending";
    }
}

TEST_F(WriteBackTest, UpdateWritesIntoTheDrawingSavedUnderAnotherName) {
    grid().setCell(1, 1, u"TOP");
    drawing.saveAs(u"C:\\drawings\\renamed.dwg");
    form.Button2Click();
    EXPECT_EQ(form.Memo1.Lines(), Lines{u"[更新] 編集 = 1, 追加 = 0, 削除 = 0"});
    EXPECT_EQ(drawing.find(topLeft)->text, u"TOP");
}

TEST_F(WriteBackTest, RegenFailureIsReportedAfterTheSummary) {
    drawing.failOn("Document.Regen", 0, u"regen failed");
    grid().setCell(1, 1, u"");
    form.dispatch([&] { form.Button2Click(); });
    EXPECT_EQ(platform.errors, Lines{u"regen failed"});
    EXPECT_EQ(form.Memo1.Lines(), Lines{u"[更新] 編集 = 0, 追加 = 0, 削除 = 1"});
    EXPECT_EQ(form.StringGrid2.cell(1, 1), u"");
    EXPECT_FALSE(form.Busy());
}

TEST_F(WriteBackTest, ProgressCountsDataCellsAndEndsAtZero) {
    std::vector<int> positions;
    platform.onProcessMessages = [&] { positions.push_back(form.ProgressBar1.Position()); };
    form.Button2Click();
    EXPECT_EQ(form.ProgressBar1.Max(), 4);
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(form.ProgressBar1.Position(), 0);
}

// A line break or a tab cannot go into a single-line text (the host draws them as ^J and ^I): such a cell says
// so before 更新, which logs it on its line, writes nothing and counts it nowhere.
TEST_F(WriteBackTest, LineBreaksAndTabsAreNotWrittenIntoASingleLineText) {
    for (const UString text : {u"a\r\nb", u"a\nb", u"a\tb"}) {
        form.Memo1.clear();
        grid().setCell(1, 1, text);
        grid().setCell(2, 1, text);
        for (int col : {1, 2}) {
            EXPECT_EQ(form.Pending.state(col, 1), PendingState::Refused);
            EXPECT_EQ(grid().cellTip(col, 1), kMultiLineRefusal);
        }
        form.Button2Click();
        EXPECT_EQ(form.Memo1.Lines(),
                  (Lines{UString(u"Row= 1, Col= 1 : ") + kMultiLineRefusal,
                         UString(u"Row= 1, Col= 2 : ") + kMultiLineRefusal, u"[更新] 編集 = 0, 追加 = 0, 削除 = 0"}));
        EXPECT_EQ(drawing.find(topLeft)->text, u"top");
        EXPECT_EQ(grid().object(2, 1), 0);
        EXPECT_EQ(form.Pending.state(1, 1), PendingState::Refused) << "still not written";
    }
}

// After writing a text the update measures it: a text that now reaches over an edge of its cell is written and
// counted, and its line and its cell say that it does. A right-aligned text grows to the left, so its start can
// leave the cell it is found in; the warning says so before the next acquisition shows it elsewhere.
TEST(TextExtent, ATextGrownOutOfItsCellIsReported) {
    struct Case {
        const char* what;
        int alignment;
        Point insertion, alignmentPoint;
    };
    const Case cases[] = {
        {"left text grows to the right", 0, {105, 33, 0}, {}},
        {"right text grows to the left", 2, {235.5, 33, 0}, {240, 33, 0}},
    };
    const UString longText(70, u'x'); // 105 units wide at the height of 2.5
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormFixture fx;
        for (double x : {0.0, 100.0, 250.0})
            fx.drawing.addLine({x, 30, 0}, {x, 50, 0});
        for (double y : {50.0, 40.0, 30.0})
            fx.drawing.addLine({0, y, 0}, {250, y, 0});
        fx.drawing.addText(u"ref", c.alignment, c.insertion, c.alignmentPoint);
        fx.acquireAll();
        fx.form.Memo1.clear();
        fx.form.StringGrid1.setCell(2, 2, longText.substr(0, 50));
        fx.form.Button2Click();
        EXPECT_EQ(fx.form.Memo1.Lines(), Lines{u"[更新] 編集 = 1, 追加 = 0, 削除 = 0"}) << "75 units fit";

        fx.form.Memo1.clear();
        fx.form.StringGrid1.setCell(2, 2, longText + longText);
        fx.form.Button2Click();
        EXPECT_EQ(fx.form.Memo1.Lines(),
                  (Lines{u"Row= 2, Col= 2 : 文字がセルからはみ出しています.", u"[更新] 編集 = 1, 追加 = 0, 削除 = 0"}));
        EXPECT_EQ(fx.form.Pending.state(2, 2), PendingState::Unchanged) << "written";
        EXPECT_EQ(fx.form.StringGrid1.cellTip(2, 2), u"文字がセルからはみ出しています.");
        fx.form.StringGrid1.setCell(2, 2, u"short");
        EXPECT_EQ(fx.form.StringGrid1.cellTip(2, 2), u"") << "an edit makes the warning stale";
    }
}

// A title block's column: a 3 units high header row, then rows of 10. Row 2 holds a 5 high text on layer BIG,
// row 5 a 2.5 high text on layer SMALL.
struct TitleBlockColumn : FormFixture, ::testing::Test {
    ObjectId big = 0, small = 0;

    TitleBlockColumn() {
        for (double x : {0.0, 100.0})
            drawing.addLine({x, 7, 0}, {x, 60, 0});
        for (double y : {60.0, 57.0, 47.0, 37.0, 27.0, 17.0, 7.0})
            drawing.addLine({0, y, 0}, {100, y, 0});
        big = drawing.addText(u"DIN 6784", 0, {2, 49, 0}, {});
        drawing.find(big)->height = 5;
        drawing.find(big)->layer = u"BIG";
        small = drawing.addText(u"Bearb.", 0, {2, 19, 0}, {});
        drawing.find(small)->layer = u"SMALL";
        acquireAll();
        form.Memo1.clear();
    }

    const host::memory::MemoryEntity& added(int row) {
        const ObjectId id = form.StringGrid1.object(1, row);
        EXPECT_NE(id, 0);
        return *drawing.find(id);
    }
};

TEST_F(TitleBlockColumn, ANewTextCopiesTheNearestTextOfItsColumn) {
    form.StringGrid1.setCell(1, 4, u"Name");
    form.Button2Click();
    EXPECT_EQ(form.Memo1.Lines(), Lines{u"[更新] 編集 = 0, 追加 = 1, 削除 = 0"});
    EXPECT_EQ(added(4).layer, u"SMALL") << "row 5 is nearer than row 2";
    EXPECT_EQ(added(4).height, 2.5);
    EXPECT_EQ(added(4).insertion, (Point{2, 29, 0})) << "as high above its row's lower edge as the reference";

    form.StringGrid1.setCell(1, 3, u"Datum");
    form.Button2Click();
    EXPECT_EQ(added(3).layer, u"BIG") << "row 2 is nearer than row 5";
}

TEST_F(TitleBlockColumn, ANewTextThatCannotFitItsCellIsReported) {
    form.StringGrid1.setCell(1, 1, u"Name");
    form.Button2Click();
    EXPECT_EQ(form.Memo1.Lines(),
              (Lines{u"Row= 1, Col= 1 : 文字がセルからはみ出しています.", u"[更新] 編集 = 0, 追加 = 1, 削除 = 0"}));
    EXPECT_EQ(added(1).layer, u"BIG");
    acquireAll();
    EXPECT_EQ(form.StringGrid1.cell(1, 1), u"Name") << "its anchor stays inside the cell";
}

// The host takes a new position only through the property that positions a text's alignment (both for aligned and
// fit); a copy placed through the other one stays on its reference while the update counts it as added.
TEST(NewTextPlacement, EveryAlignmentLandsInTheCellItWasTypedInto) {
    struct Case {
        int alignment;
        Point insertion, alignmentPoint;
    };
    const Case cases[] = {
        {0, {105, 33, 0}, {}},
        {1, {104, 33, 0}, {110, 33, 0}},
        {2, {105, 33, 0}, {140, 33, 0}},
        {3, {105, 33, 0}, {140, 33, 0}},
        {4, {105, 32, 0}, {122, 34, 0}},
        {5, {105, 33, 0}, {140, 31, 0}},
        {10, {105, 34, 0}, {120, 35, 0}},
        {14, {105, 31, 0}, {140, 31, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("alignment " + std::to_string(c.alignment));
        FormFixture fixture;
        for (double x : {0.0, 100.0, 250.0})
            fixture.drawing.addLine({x, 30, 0}, {x, 50, 0});
        for (double y : {50.0, 40.0, 30.0})
            fixture.drawing.addLine({0, y, 0}, {250, y, 0});
        fixture.drawing.addText(u"ref", c.alignment, c.insertion, c.alignmentPoint);
        fixture.acquireAll();
        fixture.form.StringGrid1.setCell(2, 1, u"new");
        fixture.form.Button2Click();

        const ObjectId added = fixture.form.StringGrid1.object(2, 1);
        ASSERT_NE(added, 0);
        const host::memory::MemoryEntity& copy = *fixture.drawing.find(added);
        EXPECT_EQ(copy.insertion, (Point{c.insertion[0], c.insertion[1] + 10, 0})) << "one row up";
        if (c.alignment != 0)
            EXPECT_EQ(copy.alignmentPoint, (Point{c.alignmentPoint[0], c.alignmentPoint[1] + 10, 0}));

        fixture.acquireAll();
        EXPECT_EQ(fixture.form.StringGrid1.cell(2, 1), u"new") << "found in its cell again";
        EXPECT_EQ(fixture.form.StringGrid1.object(2, 1), added);
        EXPECT_EQ(fixture.form.StringGrid1.cell(2, 2), u"ref");
    }
}

TEST(FindReferenceText, PassesOverTextsOffTheTableAndRowOne) {
    // Column 1: row 1 has a usable text (never a reference), row 2 a text whose anchor lies on an edge, row 3
    // one with no list entry, row 4 the usable reference.
    StringGrid grid(2, 5);
    DrawingData data;
    data.ColEdges = {0, 10};
    data.RowEdges = {40, 30, 20, 10, 0};
    data.TextList = {{{2, 35, 0}, 0, u"row1", 1}, {{10, 25, 0}, 0, u"edge", 2}, {{3, 4, 9}, 0, u"ref", 4}};
    for (int r = 1; r <= 4; ++r)
        grid.setObject(1, r, r);
    const LogSink log = [](const UString&) {};
    WriteBack writeBack(grid, data, log);
    const std::optional<ReferenceText> found = writeBack.FindReferenceText(1, 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, 4);
    EXPECT_EQ(found->textIndex, 2);
    EXPECT_EQ(found->colSpan, 0);
    EXPECT_EQ(found->rowSpan, 3);

    StringGrid twoRows(2, 2);
    twoRows.setObject(1, 1, 1);
    WriteBack shortTable(twoRows, data, log);
    EXPECT_FALSE(shortTable.FindReferenceText(1, 1));
}

// A column of six data rows with references in rows 2 and 5: the one nearest the new text, the upper one of two
// as near. In a uniform column every text qualifies alike and the result is the first one, as it always was.
TEST(FindReferenceText, TakesTheQualifyingTextNearestTheNewOne) {
    StringGrid grid(2, 7);
    DrawingData data;
    data.ColEdges = {0, 10};
    data.RowEdges = {60, 50, 40, 30, 20, 10, 0};
    data.TextList = {{{2, 45, 0}, 0, u"second", 20}, {{2, 15, 0}, 0, u"fifth", 50}};
    grid.setObject(1, 2, 20);
    grid.setObject(1, 5, 50);
    const LogSink log = [](const UString&) {};
    WriteBack writeBack(grid, data, log);
    const std::pair<int, std::int64_t> cases[] = {{1, 20}, {3, 20}, {4, 50}, {6, 50}};
    for (const auto& [row, reference] : cases) {
        SCOPED_TRACE(row);
        const std::optional<ReferenceText> found = writeBack.FindReferenceText(1, row);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->id, reference);
    }
    grid.setObject(1, 3, 30);
    EXPECT_EQ(writeBack.FindReferenceText(1, 4)->id, 50) << "a row without a list entry is passed over";
}

// One axis of a reference cell and a target cell, with the reference's coordinate and where the copy goes.
TEST(PositionInSpan, KeepsTheDistanceToTheNearerEdgeInsideTheTarget) {
    struct Case {
        const char* what;
        double value;
        CellSpan reference, target;
        double expected;
    };
    const Case cases[] = {
        {"same size, near the first edge", 110, {100, 250}, {0, 150}, 10},
        {"same size, near the second edge: the offset from the first edge as before", 240, {100, 250}, {0, 150}, 140},
        {"descending rows of one height", 33, {40, 30}, {50, 40}, 43},
        {"tall row, text near its lower edge, short target", 22, {60, 20}, {20, 10}, 12},
        {"tall row, text near its upper edge, short target", 57, {60, 20}, {20, 10}, 17},
        {"wide column, text near its right edge, narrow target", 190, {0, 200}, {200, 230}, 220},
        {"target narrower than the kept distance: the same share", 40, {0, 100}, {100, 130}, 112},
        {"a tie keeps the first edge", 50, {0, 100}, {100, 160}, 150},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PositionInSpan(c.value, c.reference, c.target), c.expected) << c.what;
}

// Rows of 5 and 20 units; the tall row's text sits 3 units above its lower edge. Its offset from the upper edge
// would put a copy typed into the short row into the tall row below it.
TEST(NewTextPlacement, ATextFromATallRowStaysInsideAShortOne) {
    FormFixture fixture;
    for (double x : {0.0, 100.0})
        fixture.drawing.addLine({x, 0, 0}, {x, 25, 0});
    for (double y : {25.0, 20.0, 0.0})
        fixture.drawing.addLine({0, y, 0}, {100, y, 0});
    fixture.drawing.addText(u"name", 0, {4, 3, 0}, {});
    fixture.acquireAll();
    fixture.form.StringGrid1.setCell(1, 1, u"typed");
    fixture.form.Button2Click();

    const ObjectId added = fixture.form.StringGrid1.object(1, 1);
    ASSERT_NE(added, 0);
    // 3 units above the row's lower edge the 2.5 high text would reach over its upper edge: it moves down until
    // it is a quarter of its height clear of it.
    EXPECT_EQ(fixture.drawing.find(added)->insertion, (Point{4, 21.875, 0}));
    fixture.acquireAll();
    EXPECT_EQ(fixture.form.StringGrid1.cell(1, 1), u"typed");
    EXPECT_EQ(fixture.form.StringGrid1.cell(1, 2), u"name");
}

TEST(FindTextIndex, FirstEntryWins) {
    StringGrid grid;
    DrawingData data;
    data.TextList = {{{}, 0, u"a", 7}, {{}, 0, u"b", 8}, {{}, 0, u"c", 7}};
    const LogSink log = [](const UString&) {};
    WriteBack writeBack(grid, data, log);
    EXPECT_EQ(writeBack.FindTextIndex(7), 0);
    EXPECT_EQ(writeBack.FindTextIndex(8), 1);
    EXPECT_EQ(writeBack.FindTextIndex(9), -1);
}

TEST(TextIndexTest, FollowsChangesOfSharedIds) {
    std::vector<TVntText> texts(4);
    texts[0].objID = 5;
    texts[1].objID = 6;
    texts[2].objID = 5;
    texts[3].objID = 5;
    TextIndex index(texts);
    index.idChanged(0, 5, 0);
    EXPECT_EQ(index.find(5), 2);
    EXPECT_EQ(index.find(0), 0);
    index.idChanged(3, 5, 0);
    EXPECT_EQ(index.find(5), 2);
    index.idChanged(2, 5, 0);
    EXPECT_EQ(index.find(5), -1);
    EXPECT_EQ(index.find(0), 0);
    index.appended(5, 4);
    index.removedLast(5, 4);
    EXPECT_EQ(index.find(5), -1);
    index.idChanged(0, 0, 9);
    EXPECT_EQ(index.find(0), 2);
}

// The index against a scan of the list from the top, after each change of a list read out of id order with ids
// that several entries share: entries leave the list as read, come back under other ids and go again.
TEST(TextIndexTest, AgreesWithAScanThroughChangesOfTheListAsRead) {
    std::vector<std::int64_t> ids = {9, 4, 7, 4, 2, 9};
    const struct Step {
        enum { Change, Append, RemoveLast } what;
        int index;
        std::int64_t to;
    } steps[] = {
        {Step::Change, 1, 0}, {Step::Change, 3, 0},     {Step::Change, 1, 4}, {Step::Append, 6, 4},
        {Step::Change, 0, 7}, {Step::Change, 2, 11},    {Step::Change, 0, 9}, {Step::RemoveLast, 6, 0},
        {Step::Change, 5, 2}, {Step::Change, 4, 0},     {Step::Change, 4, 2}, {Step::Append, 6, 9},
        {Step::Change, 3, 4}, {Step::RemoveLast, 6, 0}, {Step::Change, 2, 7},
    };
    std::vector<TVntText> texts(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        texts[i].objID = ids[i];
    TextIndex index(texts);
    const auto agrees = [&](const char* after) {
        for (const std::int64_t id : {0, 2, 4, 7, 9, 11, 5}) {
            const auto first = std::find(ids.begin(), ids.end(), id);
            EXPECT_EQ(index.find(id), first == ids.end() ? -1 : static_cast<int>(first - ids.begin()))
                << "id " << id << " after " << after;
        }
    };
    agrees("reading");
    for (const Step& step : steps) {
        if (step.what == Step::Change) {
            index.idChanged(step.index, ids[static_cast<std::size_t>(step.index)], step.to);
            ids[static_cast<std::size_t>(step.index)] = step.to;
        } else if (step.what == Step::Append) {
            ids.push_back(step.to);
            index.appended(step.to, step.index);
        } else {
            index.removedLast(ids.back(), step.index);
            ids.pop_back();
        }
        agrees(step.what == Step::Change ? "a change" : step.what == Step::Append ? "an append" : "a removal");
    }
}

} // namespace
} // namespace qv::testing
