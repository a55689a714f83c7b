/*
 * Exercises the commands that act on a selected range: copy, cut, paste, delete, select all and
 * undo, through shortcuts, the Delete key and menu entries. The fixture fills the grid and copies
 * it into a second grid, the snapshot that undo restores from. Tests select a range, prepare the
 * fake platform's clipboard, run a command, then compare cells, log, undo range and platform
 * records. Ctrl shortcuts act when the key goes down, Delete when it comes up.
 */
#include "tests/support/form_fixture.h"
#include "tests/support/grid_text.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

constexpr ShiftState kNone{};
constexpr ShiftState kCtrl{.Ctrl = true};

struct RangeTest : ::testing::Test {
    FormFixture fx;
    TzarnVNTForm& form = fx.form;
    StringGrid& grid = fx.form.StringGrid1;

    RangeTest() {
        setRows(grid, kSmallTable);
        CopyGrid(grid, form.StringGrid2);
        // An object id to watch: emptying a cell must leave its id in place.
        grid.setObject(2, 1, 0x42);
    }
    // The first press of a letter key, as a person presses it with Ctrl held.
    void press(char letter, ShiftState shift = kCtrl) { grid.keyDown(vk::letter(letter), shift); }
    void select(GridRect r) { grid.setSelection(r); }
    std::vector<UString> log() const { return form.Memo1.Lines(); }
};

// The log keeps what it listed before (the texts the grid left out): the copied text comes below as one entry.
TEST_F(RangeTest, CopyPutsTabsAndCrLfOnTheClipboardAndAddsItToTheLog) {
    form.Memo1.append(u"left out");
    select({1, 1, 2, 2});
    press('C');
    EXPECT_EQ(fx.platform.clipboard, u"a\tb\r\nd\te\r\n");
    // Lines after the first are indented by eight spaces to form one entry. The key's own line
    // comes last because it is logged after the operation.
    EXPECT_EQ(log(), (std::vector<UString>{u"left out", u"[コピー] a\tb", u"        d\te", u"[Ctrl]+[C]"}));
    select({1, 1, 1, 1});
    press('X');
    // Four earlier lines, then the cut's copy entry at index 4 and its key line.
    EXPECT_EQ(log().size(), 6u);
    EXPECT_EQ(log()[4], u"[コピー] a");
}

TEST_F(RangeTest, ClipboardWriteRetriesOnlyWhileItCannotBeOpened) {
    // The first three attempts to open fail, so there are three waits of 250 and the fourth
    // attempt succeeds.
    fx.platform.clipboardBusyTries = 3;
    EXPECT_TRUE(form.SetClipboardText(u"x", 10));
    EXPECT_EQ(fx.platform.sleeps, (std::vector<int>{250, 250, 250}));
    EXPECT_EQ(fx.platform.clipboard, u"x");

    fx.platform.sleeps.clear();
    fx.platform.clipboardBusyTries = 10;
    EXPECT_FALSE(form.SetClipboardText(u"y", 10));
    // Ten failed attempts give ten waits: it also waits after the last one before giving up.
    EXPECT_EQ(fx.platform.sleeps, std::vector<int>(10, 250));
}

TEST_F(RangeTest, FailedCutShowsTheMessageStillClearsAndCtrlZRestores) {
    form.Memo1.append(u"before");
    fx.platform.clipboardBusyTries = 10;
    select({1, 1, 3, 1});
    press('X');
    EXPECT_EQ(fx.platform.messages, (std::vector<UString>{u"クリップボードへのコピーに失敗しました．"}));
    // No copy entry appears, since nothing reached the clipboard, but the key is still logged.
    EXPECT_EQ(log(), (std::vector<UString>{u"before", u"[Ctrl]+[X]"}));
    EXPECT_EQ(rowsOf(grid)[1], (std::vector<UString>{u"1", u"", u"", u""}));
    EXPECT_EQ(grid.object(2, 1), 0x42);
    press('Z');
    EXPECT_EQ(rowsOf(grid), kSmallTable);
}

TEST_F(RangeTest, ShortcutsActOnTheFirstPressWithCtrlOnceHoweverTheKeysAreReleased) {
    fx.platform.clipboard = u"P";
    press('V', kNone);
    press('C', {.Shift = true});
    EXPECT_EQ(rowsOf(grid), kSmallTable);
    EXPECT_TRUE(log().empty());
    grid.keyUp(vk::Delete, kCtrl);
    EXPECT_EQ(log(), (std::vector<UString>{u"[DELETE]"})) << "Delete consumes the key; Ctrl adds nothing";
    EXPECT_EQ(grid.cell(1, 1), u"");

    // Ctrl let go before the letter: the press has done the work, the releases do nothing.
    press('V');
    grid.keyUp(vk::letter('V'), kNone);
    grid.keyUp(vk::letter('V'), kCtrl);
    EXPECT_EQ(grid.cell(1, 1), u"P");
    // Held down: the repeats paste nothing more.
    grid.setSelection({1, 2, 1, 2});
    // The third argument marks an automatic repeat. The selection was moved to (1, 2) first, so a
    // second paste would show there as "P" in place of "d".
    grid.keyDown(vk::letter('V'), kCtrl, true);
    EXPECT_EQ(grid.cell(1, 2), u"d");
    EXPECT_EQ(log(), (std::vector<UString>{u"[DELETE]", u"[Ctrl]+[V]"}));
}

TEST_F(RangeTest, SelectAllThenDeleteEmptiesDataCellsOnlyAndUndoBringsThemBack) {
    press('A');
    EXPECT_EQ(grid.Selection(), (GridRect{1, 1, 3, 2}));
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 2);
    grid.keyUp(vk::Delete, kNone);
    // Row 0 and column 0 lie outside the selection, so the headings survive.
    EXPECT_EQ(rowsOf(grid), (TextRows{{u"", u"1", u"2", u"3"}, {u"1", u"", u"", u""}, {u"2", u"", u"", u""}}));
    EXPECT_EQ(grid.object(2, 1), 0x42);
    EXPECT_TRUE(form.UNDO1.Enabled()) << "there is a change to undo";
    press('Z');
    EXPECT_EQ(rowsOf(grid), kSmallTable);
    EXPECT_FALSE(form.UNDO1.Enabled());
    EXPECT_EQ(grid.Selection(), (GridRect{1, 1, 1, 1})) << "the cursor goes to the restored range's top-left";
    press('Z');
    EXPECT_EQ(rowsOf(grid), kSmallTable) << "nothing older to undo";
}

TEST_F(RangeTest, AnEmptyClipboardPastesNothingAndLeavesNoStep) {
    grid.keyPress(u'x', kNone);
    // With neither direction box ticked, Enter closes the editor and stays on (1, 1), which
    // finishes the typing before the paste.
    grid.keyPress(u'\r', kNone);
    select({2, 1, 3, 2});
    fx.platform.clipboard.clear();
    press('V');
    // The range is set to the selection although nothing is pasted. The undo below still restores
    // (1, 1), which lies outside it.
    EXPECT_EQ(form.UndoRect, (GridRect{2, 1, 3, 2}));
    press('Z');
    EXPECT_EQ(rowsOf(grid), kSmallTable) << "the undo takes back the typing before the paste";
}

TEST_F(RangeTest, AClipboardThatCannotBeReadEndsThePasteWithTheErrorReport) {
    select({2, 2, 2, 2});
    fx.platform.clipboard = u"never";
    // One failed opening is enough here: unlike writing, reading is not repeated.
    fx.platform.clipboardBusyTries = 1;
    // The failure leaves the key handler as an error, and dispatch turns it into one report
    // instead of letting it reach the test.
    form.dispatch([&] { press('V'); });
    EXPECT_EQ(fx.platform.errors.size(), 1u);
    EXPECT_TRUE(fx.platform.sleeps.empty()) << "reading is tried once";
    EXPECT_EQ(rowsOf(grid), kSmallTable);
    // The undo range was set before the clipboard was read, so it changes even though no cell
    // does.
    EXPECT_EQ(form.UndoRect, (GridRect{2, 2, 2, 2}));
}

TEST_F(RangeTest, DeleteWithTheEditorOpenIsTheEditors) {
    grid.keyPress(u'\r', kNone);
    grid.editorTextChanged(u"abc");
    // The form leaves the key alone while the editor is open: it clears no cell and writes no log
    // line.
    grid.keyUp(vk::Delete, kNone);
    EXPECT_EQ(grid.cell(1, 1), u"abc");
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_TRUE(log().empty());
}

// A spreadsheet puts a range on the clipboard as an HTML table beside its plain text, which writes a cell's line
// break unquoted; the table's cells are the ones pasted.
TEST_F(RangeTest, AnHtmlTableOnTheClipboardIsPastedInsteadOfItsText) {
    select({1, 1, 3, 2});
    fx.platform.clipboard = u"p\nq\tr\r\ns\tt\r\n";
    // Read as plain text, the break inside "p\nq" would split that cell into two rows. The table
    // is two columns wide and the selection three, so column 3 keeps "c" and "f".
    fx.platform.clipboardTable = std::vector<std::vector<UString>>{{u"p\nq", u"r"}, {u"s", u"t"}};
    press('V');
    EXPECT_EQ(rowsOf(grid), (TextRows{{u"", u"1", u"2", u"3"}, {u"1", u"p\nq", u"r", u"c"}, {u"2", u"s", u"t", u"f"}}));
}

TEST_F(RangeTest, CellsPastedBeyondTheGridAreReported) {
    select({3, 2, 3, 2});
    // The paste starts at the last data cell, so only "p" fits; "q" and "r" fall off to the right
    // and "s" below, which makes three.
    fx.platform.clipboard = u"p\tq\tr\r\ns\r\n";
    press('V');
    EXPECT_EQ(grid.cell(3, 2), u"p");
    EXPECT_EQ(log(), (std::vector<UString>{u"[Ctrl]+[V]", u"グリッドの外のため貼り付けなかったセル = 3"}));
}

TEST_F(RangeTest, ABlockPastedWithTheEditorOpenWritesTheEditedCellAndTheEditorShowsIt) {
    grid.keyPress(u'\r', kNone);
    fx.platform.clipboard = u"pasted\tx\r\n";
    press('V');
    // The open editor has to be refreshed with the pasted text; otherwise it would go on showing
    // the old text of the cell.
    EXPECT_EQ(grid.EditorText(), u"pasted");
    EXPECT_EQ(grid.cell(2, 1), u"x");
    EXPECT_EQ(log(), (std::vector<UString>{u"[Ctrl]+[V]"}));
}

TEST_F(RangeTest, OneCellsTextIsLeftToTheOpenEditorWhichPastesItAtItsCaret) {
    // The flag tells who pastes. Text for one cell, with or without one closing line break, and an
    // empty clipboard are left to the editor. A tab, a second row or quotes that need decoding
    // make it the grid's job.
    const struct {
        const char16_t* clipboard;
        bool editors;
    } cases[] = {
        {u"XY", true},    {u"XY\r\n", true},      {u"XY\n", true},       {u"", true},
        {u"X\tY", false}, {u"X\r\nY\r\n", false}, {u"\"X\"\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toUtf8(c.clipboard));
        // The previous case leaves its editor open, so it is closed before the table is refilled.
        grid.hideEditor();
        setRows(grid, kSmallTable);
        grid.setSelection({1, 1, 1, 1});
        grid.keyPress(u'\r', kNone);
        grid.editorTextChanged(u"a12");
        fx.platform.clipboard = c.clipboard;
        const bool used = grid.keyDown(vk::letter('V'), kCtrl);
        // keyDown returns false when the form leaves the key to the editor. The test's editor does
        // not paste by itself, so the cell then still reads "a12".
        EXPECT_EQ(used, !c.editors);
        EXPECT_TRUE(grid.EditorMode());
        if (c.editors)
            EXPECT_EQ(grid.cell(1, 1), u"a12");
        else
            EXPECT_NE(grid.cell(1, 1), u"a12");
        EXPECT_EQ(log().back(), u"[Ctrl]+[V]");
    }
}

TEST_F(RangeTest, MenuEntriesRunTheSameOperationsWithoutLogging) {
    select({1, 2, 2, 2});
    form.N1Click();
    EXPECT_EQ(fx.platform.clipboard, u"d\te\r\n");
    EXPECT_EQ(grid.cell(1, 2), u"");
    select({3, 1, 3, 1});
    form.N3Click();
    EXPECT_EQ(grid.cell(3, 1), u"d");
    // The clipboard holds "d" and "e" but the grid ends at column 3, so "e" is dropped; reading a
    // cell outside the grid gives an empty text.
    EXPECT_EQ(grid.cell(4, 1), u"");
    form.UNDO1Click();
    EXPECT_EQ(grid.cell(3, 1), u"c");
    // No key lines; only the report of the cell that fell beyond the grid.
    EXPECT_EQ(log(), (std::vector<UString>{u"[コピー] d\te", u"グリッドの外のため貼り付けなかったセル = 1"}));
}

TEST_F(RangeTest, InputDuringTheUpdateChangesNoCell) {
    // Three lines each way make a table of two by two cells, with one text in the top left.
    for (double v : {0.0, 10.0, 20.0}) {
        fx.drawing.addLine({v, 0, 0}, {v, 20, 0});
        fx.drawing.addLine({0, v, 0}, {20, v, 0});
    }
    fx.drawing.addText(u"t", 0, {5, 15, 0}, {0, 0, 0});
    fx.acquireAll();
    const TextRows acquired = rowsOf(grid);
    fx.platform.clipboard = u"pasted";
    // Runs each time the update lets waiting events through, and tries keys, a menu entry and a
    // button in the middle of the work.
    fx.platform.onProcessMessages = [&] {
        press('V');
        grid.keyUp(vk::Delete, kNone);
        grid.keyPress(u'x', kNone);
        form.dispatch([&] { form.N3Click(); });
        form.dispatch([&] { form.SpeedButton1Click(); });
    };
    form.Button2Click();
    // Without this the test would pass even if the update never processed an event and the
    // attempts above never ran.
    ASSERT_GT(fx.platform.processedEvents, 0);
    EXPECT_EQ(rowsOf(grid), acquired);
    EXPECT_FALSE(grid.EditorMode());
}

} // namespace
} // namespace qv::testing
