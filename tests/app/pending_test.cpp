// What 更新 would write, per cell, as the user edits, updates and acquires: a 2 x 2 table whose cell (2, 1) is
// empty. States print as one letter per data cell, rows separated by '|': . unchanged, C changed, E to be erased,
// A to be added, F failed, R not to be written.
#include "tests/support/form_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::testing {
namespace {

using Lines = std::vector<UString>;

struct PendingTest : FormFixture, ::testing::Test {
    StringGrid& grid = form.StringGrid1;

    PendingTest() {
        for (double x : {0.0, 100.0, 250.0})
            drawing.addLine({x, 30, 0}, {x, 50, 0});
        for (double y : {50.0, 40.0, 30.0})
            drawing.addLine({0, y, 0}, {250, y, 0});
        drawing.addText(u"top", 0, {5, 45, 0}, {});
        drawing.addText(u"left", 0, {5, 33, 0}, {});
        drawing.addText(u"ref", 0, {110, 33, 0}, {});
        acquireAll();
        form.Memo1.clear();
    }

    std::string states() const {
        std::string out;
        for (int r = 1; r < grid.RowCount(); ++r) {
            if (r > 1)
                out += '|';
            for (int c = 1; c < grid.ColCount(); ++c)
                out += ".CEAFR"[static_cast<int>(form.Pending.state(c, r))];
        }
        return out;
    }
    UString panel() const { return form.StatusBar1.panel(TzarnVNTForm::kPendingPanel); }
    void at(int col, int row) { grid.setSelection({col, row, col, row}); }
    void type(const UString& text) {
        for (char16_t ch : text)
            grid.keyPress(ch, {});
    }
    void ctrl(char letter) { grid.keyDown(vk::letter(letter), {.Ctrl = true}); }
};

TEST_F(PendingTest, EditsOfEveryKindKeepTheStatesTrue) {
    ASSERT_EQ(states(), "..|..");
    EXPECT_EQ(panel(), u"");

    at(1, 1);
    type(u"TOP");
    EXPECT_EQ(states(), "C.|..");
    EXPECT_EQ(panel(), u"未更新 1 件");
    grid.editorTextChanged(u"top");
    EXPECT_EQ(states(), "..|..") << "typed back to the drawn text";
    grid.keyPress(u'\r', {});

    at(2, 1);
    type(u"new");
    grid.keyPress(u'\r', {});
    EXPECT_EQ(states(), ".A|..");

    platform.clipboard = u"x\ty";
    at(1, 2);
    ctrl('V');
    EXPECT_EQ(states(), ".A|CC");
    ctrl('Z');
    EXPECT_EQ(states(), ".A|..") << "the snapshot undo brings the drawn texts back";

    at(2, 2);
    grid.keyUp(vk::Delete, {});
    EXPECT_EQ(states(), ".A|.E");
    EXPECT_EQ(panel(), u"未更新 2 件");

    grid.setSelection({1, 1, 2, 2});
    platform.onReplaceDialog = [](TnTextTikanForm& dialog) {
        dialog.Edit1.setText(u"e");
        dialog.Edit2.setText(u"E");
        dialog.setModalResult(ModalResult::OK);
    };
    form.N21Click();
    EXPECT_EQ(states(), ".A|CE");

    form.N8Click(form.N13);
    EXPECT_EQ(states(), "CA|CE") << "the conversion brings the states up to date when it ends";
}

TEST_F(PendingTest, UpdateClearsCellByCellAndAFailureStaysUntilTheCellChanges) {
    grid.setCell(1, 1, u"TOP");
    grid.setCell(2, 1, u"new");
    grid.setCell(1, 2, u"");
    drawing.failOn("Entity.Copy");
    std::vector<UString> seen;
    platform.onProcessMessages = [&] { seen.push_back(panel()); };
    form.Button2Click();
    EXPECT_EQ(seen, (std::vector<UString>{u"未更新 3 件", u"未更新 2 件", u"未更新 2 件", u"未更新 1 件"}));
    EXPECT_EQ(states(), ".F|..");
    EXPECT_EQ(form.Pending.failureReason(2, 1), u"参照可能な ObjectID が見つかりません.");
    EXPECT_EQ(panel(), u"未更新 1 件") << "a failed cell is still to be written";
    grid.setCellNote(2, 1, u"hidden");
    EXPECT_EQ(grid.cellTip(2, 1), u"参照可能な ObjectID が見つかりません.\nhidden")
        << "the reason comes before the note";
    EXPECT_EQ(grid.cellPending(2, 1).state, PendingState::Failed);

    platform.onProcessMessages = nullptr;
    form.Button2Click();
    EXPECT_EQ(states(), ".F|..") << "failing again keeps it failed";

    grid.setCell(2, 1, u"newer");
    EXPECT_EQ(states(), ".A|..") << "editing the cell again makes the failure stale";
    EXPECT_EQ(form.Pending.failureReason(2, 1), u"");

    grid.setCell(2, 1, u"new");
    form.Button2Click();
    acquireAll();
    EXPECT_EQ(states(), "..|..") << "an acquisition forgets the failures";
}

// The update changes the texts read under the cells it writes: a text it added is found by its new id, an
// erased one is gone, both at once and without a new acquisition.
TEST_F(PendingTest, StatesFollowTheTextsAnUpdateWrote) {
    grid.setCell(2, 1, u"new");
    grid.setCell(1, 2, u"");
    form.Button2Click();
    ASSERT_EQ(states(), "..|..");

    grid.setCell(2, 1, u"newer");
    grid.setCell(1, 2, u"again");
    // The erased cell holds no id any more, so its text is a new one; the erased text was column 1's only
    // reference, so the update could not make it.
    EXPECT_EQ(states(), ".C|R.");
    grid.setCell(2, 1, u"new");
    EXPECT_EQ(states(), "..|R.");
    EXPECT_EQ(panel(), u"未更新 1 件");
}

// A program filling many cells holds the views back until it is done; the states are right when it ends.
TEST_F(PendingTest, ChangesInsideAnUpdateBracketCountWhenItEnds) {
    grid.beginUpdate();
    grid.setCell(1, 1, u"TOP");
    grid.setCell(2, 1, u"new");
    grid.setCell(1, 1, u"top");
    grid.setCell(2, 2, u"x");
    grid.endUpdate();
    EXPECT_EQ(states(), ".A|.C");
    EXPECT_EQ(panel(), u"未更新 2 件");
}

// A view paints when the grid tells it; what it saw last must be the states the command left, also where the
// command changed no cell text (an update writes what the cells already hold) or changed its last cell before
// the states were brought up to date (a conversion).
struct ViewedPendingTest : PendingTest {
    std::string seenByView;
    const Subscription view = grid.subscribe([this] { seenByView = states(); });
};

TEST_F(ViewedPendingTest, AfterAnUpdate) {
    grid.setCell(1, 1, u"TOP");
    form.Button2Click();
    EXPECT_EQ(states(), "..|..");
    EXPECT_EQ(seenByView, states());
}

TEST_F(ViewedPendingTest, AfterAConversion) {
    at(1, 2);
    form.N8Click(form.N13);
    EXPECT_EQ(states(), "..|C.");
    EXPECT_EQ(seenByView, states());
}

TEST_F(PendingTest, AcquisitionAndClosingAskFirstOnlyWhenSomethingIsPending) {
    bool canClose = false;
    form.FormCloseQuery(canClose);
    acquireAll();
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(platform.questions.empty());

    grid.setCell(1, 1, u"TOP");
    grid.setCell(2, 1, u"new");
    ini.values.clear();
    platform.answerYes = false;
    const std::size_t callsBefore = drawing.calls.size();
    acquireAll();
    EXPECT_EQ(grid.cell(1, 1), u"TOP") << "No keeps the edits";
    EXPECT_EQ(drawing.calls.size(), callsBefore) << "No asks the host nothing";
    form.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_TRUE(ini.values.empty()) << "No leaves the settings unwritten";
    EXPECT_EQ(platform.questions,
              (std::vector<UString>{u"更新していない変更が 2 件あります。取得すると失われます。続けますか？",
                                    u"更新していない変更が 2 件あります。閉じると失われます。閉じますか？"}));

    platform.answerYes = true;
    form.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    acquireAll();
    EXPECT_EQ(grid.cell(1, 1), u"top");
    EXPECT_EQ(states(), "..|..");
}

// A new text is a copy of a qualifying text of rows 2 and below of its column; where there is none, the cell says
// before 更新 that it cannot be added, however the column got that way: its only text in row 1, or its last
// reference erased by an update.
TEST(PendingNewTexts, ACellTheUpdateCannotAddToSaysSoBeforeTheUpdate) {
    FormFixture fx;
    for (double x : {0.0, 100.0, 250.0})
        fx.drawing.addLine({x, 30, 0}, {x, 50, 0});
    for (double y : {50.0, 40.0, 30.0})
        fx.drawing.addLine({0, y, 0}, {250, y, 0});
    fx.drawing.addText(u"head", 0, {5, 45, 0}, {});
    fx.drawing.addText(u"ref", 0, {110, 33, 0}, {});
    fx.acquireAll();
    fx.form.Memo1.clear();
    StringGrid& g = fx.form.StringGrid1;
    const UString noReference = u"新規作成不可: この列の 2 行目から下に複写元になる文字がありません.";

    g.setCell(1, 2, u"typed");
    EXPECT_EQ(fx.form.Pending.state(1, 2), PendingState::Refused) << "column 1's only text is in row 1";
    EXPECT_EQ(g.cellTip(1, 2), noReference);
    EXPECT_EQ(g.cellPending(1, 2).state, PendingState::Refused);
    g.setCell(2, 1, u"new");
    EXPECT_EQ(fx.form.Pending.state(2, 1), PendingState::Added);
    fx.form.Button2Click();
    EXPECT_EQ(fx.form.Memo1.Lines(), (Lines{u"Row= 2, Col= 1 : 参照可能な ObjectID が見つかりません.",
                                            u"[更新] 編集 = 0, 追加 = 1, 削除 = 0"}));

    g.setCell(2, 1, u"");
    g.setCell(2, 2, u"");
    fx.form.Button2Click();
    g.setCell(2, 1, u"again");
    EXPECT_EQ(fx.form.Pending.state(2, 1), PendingState::Refused) << "the update erased column 2's texts";
}

// The data rows and columns the user freezes are written like any other, so they show what 更新 would do.
TEST_F(PendingTest, FrozenDataCellsKeepTheirTint) {
    form.UpDown1.setPosition(1);
    form.UpDown1Click();
    form.UpDown2.setPosition(1);
    form.UpDown2Click();
    ASSERT_EQ(grid.FixedRows(), 2);
    grid.setCell(1, 1, u"TOP");
    grid.setCell(2, 1, u"new");
    grid.setCell(1, 2, u"");
    EXPECT_EQ(grid.cellPending(1, 1).state, PendingState::Changed);
    EXPECT_EQ(grid.cellPending(2, 1).state, PendingState::Added);
    EXPECT_EQ(grid.cellPending(1, 2).state, PendingState::Erased);
    EXPECT_EQ(grid.cellPending(0, 1).state, PendingState::Unchanged);
}

// The host reads "\U+XXXX" and "%%" codes in a text as characters of their own: before 更新 the tooltip of the
// cell says what will show in the drawing instead of what was typed.
TEST_F(PendingTest, ATextTheHostReadsAsEscapesSaysWhatItWillDisplay) {
    struct Case {
        int col, row;
        UString typed;
        UString tip;
    };
    const Case cases[] = {
        {1, 1, u"\\U+0041BC", u"図面では「ABC」と表示されます."},
        {2, 1, u"%%c20 %%p0.1 %%%", u"図面では「Ø20 ±0.1 %」と表示されます."},
        {1, 2, u"\\U+D83D\\U+DE00 %%d", u"図面では「😀 °」と表示されます."},
        {2, 2, u"100% \\U+12", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.typed));
        grid.setCell(c.col, c.row, c.typed);
        EXPECT_EQ(grid.cellTip(c.col, c.row), c.tip);
    }
    EXPECT_EQ(states(), "CA|CC");
    grid.setCell(1, 1, u"top");
    EXPECT_EQ(grid.cellTip(1, 1), u"") << "an unchanged cell says nothing";
}

} // namespace
} // namespace qv::testing
