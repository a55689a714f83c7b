/*
 * Drives the grid with mouse presses, moves and releases, and checks the resulting selection, the
 * cursor, the two status bar panels and the painting of single cells. The fixture replaces the
 * grid's click callback with one that counts and then calls the form's handler, so a test can tell
 * whether a gesture raised a notification. A drag is a press on a data cell, moves, then a
 * release; the form keeps its start and last mouse cell between these calls.
 */
#include "tests/support/form_fixture.h"
#include "tests/support/grid_text.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

constexpr ShiftState kNone{};

struct MouseTest : ::testing::Test {
    FormFixture fx;
    TzarnVNTForm& form = fx.form;
    StringGrid& grid = fx.form.StringGrid1;
    int clicks = 0;

    MouseTest() {
        grid.setColCount(6);
        grid.setRowCount(7);
        grid.onClick = [this] {
            ++clicks;
            form.StringGrid1Click(grid);
        };
    }
    void press(int col, int row, MouseButton button = MouseButton::Left) { grid.mouseDown(button, kNone, col, row); }
    void move(int col, int row) { grid.mouseMove(kNone, col, row); }
    void release(int col, int row) { grid.mouseUp(MouseButton::Left, kNone, col, row); }
};

TEST_F(MouseTest, DragSelectsFromTheStartCellAndRaisesTheMouseToTheFixedCount) {
    press(2, 2);
    // The press itself may notify, so the drag is measured against the count taken after it.
    const int clicksAfterPress = clicks;
    move(3, 3);
    move(4, 5);
    EXPECT_EQ(grid.Selection(), (GridRect{2, 2, 4, 5}));
    EXPECT_EQ(grid.Col(), 4);
    // Column 0 is fixed, so the drag is raised to column 1: from the start cell (2, 2) the range
    // becomes columns 1 to 2 and rows 2 to 5. The cursor follows the mouse corner (1, 5), not the
    // bottom right.
    move(0, 5);
    EXPECT_EQ(grid.Selection(), (GridRect{1, 2, 2, 5}));
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 5);
    move(2, 2);
    EXPECT_EQ(grid.Selection(), (GridRect{1, 2, 2, 5})) << "back on the start cell nothing changes";
    release(2, 2);
    EXPECT_EQ(clicks, clicksAfterPress) << "a drag raises no notification";
    EXPECT_EQ(form.startCol, -1);
    // The raw column 0 is remembered, not the raised 1, and the ignored move back to (2, 2) did
    // not overwrite it. A startCol of -1 means no drag is running.
    EXPECT_EQ(form.moveCol, 0);
    EXPECT_EQ(form.moveRow, 5);
}

TEST_F(MouseTest, DraggingTheSameRangeAgainSelectsIt) {
    // The first two drags are identical, so the cell remembered from the first must not make the
    // second look like no movement. The third starts below its end: (2, 4) to (3, 3) gives rows 3
    // to 4, hence the min and max.
    const struct { int startCol, startRow; } starts[] = {{1, 1}, {1, 1}, {2, 4}};
    for (const auto& start : starts) {
        press(start.startCol, start.startRow);
        EXPECT_EQ(grid.Selection(), (GridRect{start.startCol, start.startRow, start.startCol, start.startRow}));
        move(3, 3);
        release(3, 3);
        EXPECT_EQ(grid.Selection(), (GridRect{std::min(start.startCol, 3), std::min(start.startRow, 3),
                                              std::max(start.startCol, 3), std::max(start.startRow, 3)}));
    }
}

TEST_F(MouseTest, HeaderPressesAndOtherButtonsStartNoDrag) {
    press(0, 3);
    move(3, 3);
    // The press on the fixed column has not selected the row, and the release over a data cell
    // does not either. In the fixed-cell test both happen on the same cell.
    EXPECT_EQ(grid.Selection(), (GridRect{1, 1, 1, 1}));
    release(3, 3);
    press(3, 3, MouseButton::Right);
    move(4, 4);
    EXPECT_EQ(grid.Selection(), (GridRect{1, 1, 1, 1}));
}

TEST_F(MouseTest, FixedCellClicksSelectAllARowOrAColumnWithoutNotifications) {
    grid.setColCount(6);
    grid.setRowCount(5);
    // A marker text: the form's click handler rewrites this panel, so finding it intact shows the
    // handler did not run.
    form.StatusBar1.setPanel(1, u"keep");
    // The grid has columns 0 to 5 and rows 0 to 4. The corner selects all data cells, and with two
    // fixed rows a column starts at row 2. In the last case column 1 is fixed too, but a click
    // there selects nothing, so the selection stays as preset.
    struct Case {
        int fixedCols, fixedRows, col, row;
        GridRect selection;
    } cases[] = {
        {1, 1, 0, 0, {1, 1, 5, 4}}, {1, 1, 0, 3, {1, 3, 5, 3}}, {1, 1, 3, 0, {3, 1, 3, 4}},
        {1, 2, 3, 0, {3, 2, 3, 4}}, {2, 1, 1, 3, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        grid.setFixedCols(c.fixedCols);
        grid.setFixedRows(c.fixedRows);
        grid.setSelection({2, 2, 2, 2});
        grid.mouseDown(MouseButton::Left, kNone, c.col, c.row);
        grid.mouseUp(MouseButton::Left, kNone, c.col, c.row);
        EXPECT_EQ(grid.Selection(), c.selection) << c.col << "," << c.row;
        EXPECT_EQ(grid.Col(), c.selection.Right);
        EXPECT_EQ(grid.Row(), c.selection.Bottom);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(form.StatusBar1.panel(1), u"keep");
}

TEST_F(MouseTest, ColumnsWithoutObjectsAreGreyedAndWarnedAbout) {
    grid.setObject(2, 1, 7);
    // Row 0 does not count: column 3 is treated as having no object although this id is set. The
    // ids in row 1 do count, even once that row is fixed.
    grid.setObject(3, 0, 9);
    grid.setFixedRows(2);
    grid.setObject(4, 1, 5);
    grid.setCell(3, 4, u"text");
    const PixelRect rect{40, 20, 80, 40};
    // The painted area reaches 4 pixels further left and 1 further right and down than the cell,
    // while the text keeps the cell's own rectangle.
    EXPECT_EQ(grid.drawCell(3, 4, rect, grid.drawStateOf(3, 4)), (CellOverpaint{{36, 20, 81, 41}, rect, u"text"}));
    EXPECT_EQ(grid.drawCell(3, 0, rect, grid.drawStateOf(3, 0)), std::nullopt) << "fixed cells keep their look";
    EXPECT_EQ(grid.drawCell(2, 4, rect, grid.drawStateOf(2, 4)), std::nullopt);
    EXPECT_EQ(grid.drawCell(4, 4, rect, grid.drawStateOf(4, 4)), std::nullopt) << "an id in a fixed row counts";

    press(3, 3);
    EXPECT_EQ(form.StatusBar1.panel(1), u"新規作成不可");
    press(2, 3);
    EXPECT_EQ(form.StatusBar1.panel(1), u"");
    press(4, 3);
    EXPECT_EQ(form.StatusBar1.panel(1), u"");
}

TEST_F(MouseTest, PanelZeroShowsTheIdInAtLeastEightHexDigits) {
    // 42 is 2A in hex and is padded to eight digits; the second id needs eleven digits and must
    // not be cut to 32 bits. An id of 0 means no object and empties the panel.
    const std::pair<std::int64_t, const char16_t*> cases[] = {
        {42, u" ID = 0000002A"}, {0x123456789AB, u" ID = 123456789AB"}, {0, u""}};
    int row = 1;
    for (const auto& [id, panel] : cases) {
        grid.setObject(2, row, id);
        press(2, row);
        EXPECT_EQ(form.StatusBar1.panel(0), panel);
        ++row;
    }
}

TEST_F(MouseTest, AMergedFieldShowsTheIdOfTheTextItShows) {
    grid.setObject(3, 2, 42);
    grid.setObject(2, 1, 7);
    grid.setMergedRegions({{{2, 1, 3, 2}, 3, 2}});
    press(3, 2);
    // A press on any part of the field puts the cursor on its left column, yet the id comes from
    // (3, 2), where the text is kept, not from (2, 1).
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(form.StatusBar1.panel(0), u" ID = 0000002A");
}

TEST_F(MouseTest, EditorChangesReachTheSnapshotAtTheSecondMove) {
    setRows(grid, kSmallTable);
    // Brings the snapshot level with the grid, so the checks on (1, 1) depend on the edit below
    // alone.
    CopyGrid(grid, form.StringGrid2);
    press(2, 2);
    press(1, 1);
    grid.keyPress(u'A', kNone);
    press(2, 1);
    EXPECT_EQ(form.StringGrid2.cell(1, 1), u"a");
    // The undo range spans the edited cell and the one just entered. The snapshot still has the
    // old text here, so the edit can be undone until the next move takes it over.
    EXPECT_EQ(form.UndoRect, (GridRect{1, 1, 2, 1}));
    press(3, 1);
    EXPECT_EQ(form.StringGrid2.cell(1, 1), u"A");
}

} // namespace
} // namespace qv::testing
