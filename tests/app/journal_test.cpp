/*
 * Checks the journal of edited cells behind the UNDO button through its entry count, the cursor
 * and the cell texts. An editor opening on a cell is expected to record an entry, and
 * SpeedButton1Click to take the newest one, put its text back and move the cursor there. Tests
 * therefore close the editor, by Enter or a click elsewhere, when an undo is to reach older
 * entries.
 */
#include "tests/support/form_fixture.h"
#include "tests/support/grid_text.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

constexpr ShiftState kNone{};

struct JournalTest : ::testing::Test {
    FormFixture fx;
    StringGrid& grid = fx.form.StringGrid1;

    JournalTest() { setRows(grid, kSmallTable); }

    void click(int col, int row) {
        grid.mouseDown(MouseButton::Left, kNone, col, row);
        grid.mouseUp(MouseButton::Left, kNone, col, row);
    }
    // Clicks the cell, opens the editor by typing over it, and types the rest.
    void edit(int col, int row, const std::u16string& text) {
        click(col, row);
        grid.keyPress(text[0], kNone);
        grid.editorTextChanged(text);
    }
    std::pair<int, int> cursor() const { return {grid.Col(), grid.Row()}; }
};

TEST_F(JournalTest, UndoWalksBackThroughTheEditedCellsNewestFirst) {
    edit(1, 1, u"A");
    edit(2, 1, u"B");
    edit(3, 2, u"C");
    // Closes the editor on column 3, row 2, so that the first undo leaves no new entry behind.
    click(1, 2);
    fx.form.SpeedButton1Click();
    EXPECT_EQ(grid.cell(3, 2), u"f");
    EXPECT_EQ(cursor(), std::make_pair(3, 2));
    fx.form.SpeedButton1Click();
    EXPECT_EQ(grid.cell(2, 1), u"b");
    EXPECT_EQ(cursor(), std::make_pair(2, 1));
    fx.form.SpeedButton1Click();
    EXPECT_EQ(rowsOf(grid), kSmallTable);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    fx.form.SpeedButton1Click();
    EXPECT_EQ(cursor(), std::make_pair(1, 1)) << "an empty journal does nothing";
}

TEST_F(JournalTest, UndoIntoTheOpenEditorRecordsAgainUntilTheEditorCloses) {
    edit(1, 1, u"x");
    edit(2, 1, u"y");
    const int before = fx.form.UndoCells()->Count();
    fx.form.SpeedButton1Click();
    EXPECT_EQ(grid.cell(2, 1), u"b");
    EXPECT_EQ(grid.EditorText(), u"b");
    EXPECT_EQ(fx.form.UndoCells()->Count(), before) << "one taken, one recorded by the reload";
    // The entry recorded by the reload is for the same cell, so this undo is expected to take that
    // one and not reach column 1, row 1.
    fx.form.SpeedButton1Click();
    EXPECT_EQ(cursor(), std::make_pair(2, 1));
    EXPECT_EQ(grid.cell(1, 1), u"x") << "still stuck on the open cell";

    // With the editor closed, the first undo is to take the remaining entry for column 2, row 1,
    // and the second to reach x.
    grid.keyPress(u'\r', kNone);
    fx.form.SpeedButton1Click();
    fx.form.SpeedButton1Click();
    EXPECT_EQ(grid.cell(1, 1), u"a");
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
}

TEST_F(JournalTest, OpeningWithoutChangeRecordsAndEscapeLeavesTheJournalAlone) {
    click(2, 2);
    // The second click on the cell opens its editor, and that alone is to make an entry.
    click(2, 2);
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_EQ(fx.form.UndoCells()->Count(), 1);
    grid.editorTextChanged(u"e2");
    grid.keyPress(27, kNone);
    EXPECT_EQ(grid.cell(2, 2), u"e");
    EXPECT_EQ(fx.form.UndoCells()->Count(), 1);
}

TEST_F(JournalTest, EntriesSurviveAnAcquisitionAndThoseOutsideTheNewTableAreSkipped) {
    setRows(grid, {{u"", u"1", u"2", u"3", u"4"},
                   {u"1", u"p", u"q", u"", u""},
                   {u"2", u"", u"", u"", u""},
                   {u"3", u"", u"", u"", u"r"}});
    // Of these two edited cells, only column 1, row 1 still exists in the smaller table acquired
    // below.
    edit(1, 1, u"P");
    edit(4, 3, u"R");
    click(2, 2);
    // A 3 x 3 table: ruling lines at 0, 10, 20 both ways and one text per data cell.
    for (double v : {0.0, 10.0, 20.0}) {
        fx.drawing.addLine({v, 0, 0}, {v, 20, 0});
        fx.drawing.addLine({0, v, 0}, {20, v, 0});
    }
    fx.drawing.addText(u"new", 0, {5, 15, 0}, {0, 0, 0});
    fx.acquireAll();
    // Two data columns and the header column.
    ASSERT_EQ(grid.ColCount(), 3);
    ASSERT_EQ(grid.cell(1, 1), u"new");
    // One click has to pass over the entry for column 4, row 3 and go on to the next, which leaves
    // the journal empty.
    fx.form.SpeedButton1Click();
    EXPECT_TRUE(fx.platform.errors.empty());
    EXPECT_EQ(grid.cell(1, 1), u"p") << "the old table's text goes into the same cell of the new one";
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    EXPECT_EQ(fx.form.UndoCells()->Count(), 0);
    EXPECT_EQ(grid.ColCount(), 3);
}

TEST_F(JournalTest, EditorChangesNoteTheCellAndTheSelection) {
    edit(2, 1, u"z");
    EXPECT_EQ(fx.form.edtCol, 2);
    EXPECT_EQ(fx.form.edtRow, 1);
    EXPECT_EQ(fx.form.EditRect, (GridRect{2, 1, 2, 1}));
    grid.keyDown(vk::Down, kNone);
    EXPECT_EQ(fx.form.EditRect, (GridRect{2, 1, 2, 2})) << "the close reports the old anchor and the new cursor";
}

} // namespace
} // namespace qv::testing
