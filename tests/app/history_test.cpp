// One history of every change to the cells: typed cells, range commands, conversions, replace and picked
// candidates, walked back by the UNDO button, Ctrl+Z and the menu's UNDO, and forward by Ctrl+Y and Ctrl+Shift+Z.
#include "tests/support/form_fixture.h"
#include "tests/support/grid_text.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

constexpr ShiftState kNone{};
constexpr ShiftState kCtrl{.Ctrl = true};

struct HistoryTest : ::testing::Test {
    FormFixture fx;
    TzarnVNTForm& form = fx.form;
    StringGrid& grid = fx.form.StringGrid1;

    HistoryTest() {
        setRows(grid, kSmallTable);
        CopyGrid(grid, form.StringGrid2);
    }

    void click(int col, int row) {
        grid.mouseDown(MouseButton::Left, kNone, col, row);
        grid.mouseUp(MouseButton::Left, kNone, col, row);
    }
    // Clicks the cell, opens the editor by typing over it, and types the rest.
    void edit(int col, int row, const std::u16string& text) {
        // The click closes an editor left open on another cell. The new editor stays open
        // afterwards, so a test that needs it closed presses Enter or clicks elsewhere.
        click(col, row);
        grid.keyPress(text[0], kNone);
        grid.editorTextChanged(text);
    }
    void ctrl(char letter, bool shift = false) { grid.keyDown(vk::letter(letter), {.Shift = shift, .Ctrl = true}); }
    void replace(const UString& search, const UString& replacement) {
        // The hook outlives this call, so it holds copies of both strings.
        fx.platform.onReplaceDialog = [=](TnTextTikanForm& dialog) {
            dialog.Edit1.setText(search);
            dialog.Edit2.setText(replacement);
            dialog.setModalResult(ModalResult::OK);
        };
        form.N21Click();
    }
    std::pair<int, int> cursor() const { return {grid.Col(), grid.Row()}; }
};

// Row 1 goes from a b c to x b c, x p q and ｘ ｐ ｑ, and row 2 becomes ｄ ｅ ｆ before ｄ turns into D.
// The rows are copied after each step, and the undos and redos are compared with these copies.
TEST_F(HistoryTest, CtrlZAndCtrlYWalkTypingPasteConversionAndReplaceInOrder) {
    const TextRows start = rowsOf(grid);
    edit(1, 1, u"x");
    grid.keyPress(u'\r', kNone);
    const TextRows typed = rowsOf(grid);
    grid.setSelection({2, 1, 3, 1});
    fx.platform.clipboard = u"p\tq\r\n";
    ctrl('V');
    const TextRows pasted = rowsOf(grid);
    grid.setSelection({1, 1, 3, 2});
    form.N8Click(form.N13);
    const TextRows converted = rowsOf(grid);
    grid.setSelection({1, 1, 3, 2});
    replace(u"ｄ", u"D");
    const TextRows replaced = rowsOf(grid);
    // Makes sure the replacement found ｄ, which is there only because of the conversion; without a
    // match the first undo below would not be undoing a replacement.
    ASSERT_EQ(replaced[2][1], u"D");

    const std::vector<TextRows> back = {converted, pasted, typed, start};
    for (const TextRows& expected : back) {
        ctrl('Z');
        EXPECT_EQ(rowsOf(grid), expected);
    }
    ctrl('Z');
    EXPECT_EQ(rowsOf(grid), start) << "nothing older to undo";

    ctrl('Y');
    EXPECT_EQ(rowsOf(grid), typed);
    EXPECT_EQ(cursor(), std::make_pair(1, 1)) << "a typed cell: the cursor goes to it";
    ctrl('Z', true);
    EXPECT_EQ(rowsOf(grid), pasted);
    EXPECT_EQ(grid.Selection(), (GridRect{2, 1, 2, 1})) << "a range: the cursor goes to its top-left cell";
    ctrl('Y');
    ctrl('Y');
    EXPECT_EQ(rowsOf(grid), replaced);
    ctrl('Y');
    EXPECT_EQ(rowsOf(grid), replaced) << "nothing newer to redo";
    EXPECT_EQ(form.Memo1.Lines().back(), u"[Ctrl]+[Y]");
}

// Right after a range command Ctrl+Z, and right after typing UNDO, give what they always gave.
TEST_F(HistoryTest, TheFirstUndoGivesWhatEachUndoAlwaysGave) {
    // Delete acts when the key is released and clears the whole range. The undo shrinks the
    // selection to the range's top-left cell.
    grid.setSelection({1, 1, 3, 2});
    grid.keyUp(vk::Delete, kNone);
    ctrl('Z');
    EXPECT_EQ(rowsOf(grid), kSmallTable);
    EXPECT_EQ(grid.Selection(), (GridRect{1, 1, 1, 1}));

    edit(3, 2, u"C");
    // Closes the editor and moves the cursor off the edited cell, so the undo has to bring it back
    // to column 3, row 2.
    click(1, 2);
    form.SpeedButton1Click();
    EXPECT_EQ(grid.cell(3, 2), u"f");
    EXPECT_EQ(cursor(), std::make_pair(3, 2));
}

// A second Ctrl+Z reaches the typed cells before the range command; UNDO takes the range command back too.
TEST_F(HistoryTest, UndoButtonAndCtrlZWalkTheSameHistory) {
    // Three steps are recorded, A, B and the clearing of row 2, and the button, Ctrl+Z and the
    // menu's UNDO each take back one of them, newest first.
    edit(1, 1, u"A");
    edit(2, 1, u"B");
    click(1, 2);
    grid.setSelection({1, 2, 3, 2});
    grid.keyUp(vk::Delete, kNone);
    form.SpeedButton1Click();
    EXPECT_EQ(rowsOf(grid)[2], (std::vector<UString>{u"2", u"d", u"e", u"f"}));
    ctrl('Z');
    EXPECT_EQ(grid.cell(2, 1), u"b");
    form.UNDO1Click();
    EXPECT_EQ(grid.cell(1, 1), u"a");
    EXPECT_EQ(rowsOf(grid), kSmallTable);
    EXPECT_FALSE(form.UNDO1.Enabled()) << "nothing left to undo";
    // The redo gives the history a step to undo again, which enables the menu entry.
    ctrl('Z', true);
    EXPECT_EQ(grid.cell(1, 1), u"A");
    EXPECT_TRUE(form.UNDO1.Enabled());
}

TEST_F(HistoryTest, UndoWithTheEditorOpenTakesItsTypingBackThenGoesOn) {
    edit(1, 1, u"x");
    edit(2, 1, u"y");
    // The editor is still open on column 2, row 1, so both the cell and the editor's text have to
    // go back to b.
    form.SpeedButton1Click();
    EXPECT_EQ(grid.cell(2, 1), u"b");
    EXPECT_EQ(grid.EditorText(), u"b");
    form.SpeedButton1Click();
    EXPECT_EQ(grid.cell(1, 1), u"a") << "the step before the open cell's typing";
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    ctrl('Y');
    ctrl('Y');
    EXPECT_EQ(grid.cell(1, 1), u"x");
    EXPECT_EQ(grid.cell(2, 1), u"y");
}

TEST_F(HistoryTest, OnlyChangesAreStepsAndANewChangeEndsTheRedo) {
    click(2, 2);
    // The first click selects the cell, the second opens its editor.
    click(2, 2);
    ASSERT_TRUE(grid.EditorMode());
    grid.editorTextChanged(u"e2");
    grid.keyPress(27, kNone);
    click(1, 1);
    EXPECT_FALSE(form.History().canUndo()) << "an editor opened and left as it was, Escape included";

    edit(1, 1, u"x");
    grid.keyPress(u'\r', kNone);
    ctrl('Z');
    // A change made after an undo drops the undone x, so the Ctrl+Y that follows has nothing to
    // bring back.
    edit(3, 1, u"z");
    grid.keyPress(u'\r', kNone);
    ctrl('Y');
    EXPECT_EQ(grid.cell(1, 1), u"a");
    EXPECT_EQ(grid.cell(3, 1), u"z");
}

TEST_F(HistoryTest, APickedCandidateIsAStep) {
    grid.setRowCount(4);
    grid.setCell(1, 3, u"g");
    // The popup is accepted as it opens, so d replaces g without an entry being chosen here.
    fx.platform.onInputList = [](TInputListForm& popup) { popup.setModalResult(ModalResult::OK); };
    click(1, 3);
    grid.keyPress(u' ', kCtrl);
    ASSERT_EQ(grid.cell(1, 3), u"d");
    form.SpeedButton1Click();
    EXPECT_EQ(grid.cell(1, 3), u"g");
}

// 取得 starts a new history; 更新 keeps it, and a cell it wrote that is undone is to be written again.
TEST_F(HistoryTest, AcquisitionClearsTheHistoryAndTheUpdateKeepsIt) {
    edit(1, 1, u"old table");
    grid.keyPress(u'\r', kNone);
    // Lines at 0, 10 and 20 make two data rows and two data columns. Rows count down from the top,
    // so the text at y 15 is in row 1 and the one at y 5 in row 2.
    for (double v : {0.0, 10.0, 20.0}) {
        fx.drawing.addLine({v, 0, 0}, {v, 20, 0});
        fx.drawing.addLine({0, v, 0}, {20, v, 0});
    }
    fx.drawing.addText(u"t", 0, {5, 15, 0}, {0, 0, 0});
    fx.drawing.addText(u"u", 0, {5, 5, 0}, {0, 0, 0});
    fx.acquireAll();
    ASSERT_EQ(grid.cell(1, 1), u"t");
    EXPECT_FALSE(form.History().canUndo());
    EXPECT_FALSE(form.UNDO1.Enabled());
    ctrl('Z');
    EXPECT_EQ(grid.cell(1, 1), u"t");

    edit(1, 2, u"v");
    grid.keyPress(u'\r', kNone);
    EXPECT_EQ(form.Pending.state(1, 2), PendingState::Changed);
    form.Button2Click();
    EXPECT_EQ(form.Pending.state(1, 2), PendingState::Unchanged);
    // The undo restores u in the grid only. The state goes by what the update wrote to the
    // drawing, not by the history, so the cell counts as changed again.
    ctrl('Z');
    EXPECT_EQ(grid.cell(1, 2), u"u");
    EXPECT_EQ(form.Pending.state(1, 2), PendingState::Changed) << "the drawing holds v now";
}

TEST_F(HistoryTest, EditorChangesNoteTheCellAndTheSelection) {
    edit(2, 1, u"z");
    // Typing alone has to set these; the editor is still open here.
    EXPECT_EQ(form.edtCol, 2);
    EXPECT_EQ(form.edtRow, 1);
    EXPECT_EQ(form.EditRect, (GridRect{2, 1, 2, 1}));
    grid.keyDown(vk::Down, kNone);
    EXPECT_EQ(form.EditRect, (GridRect{2, 1, 2, 2})) << "the close reports the old anchor and the new cursor";
}

} // namespace
} // namespace qv::testing
