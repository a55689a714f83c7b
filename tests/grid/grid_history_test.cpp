/*
 * Checks the undo history of a grid: the order of steps, the notices to views and the limits on
 * what is kept. A step holds cell changes with the text before and after, and the range they
 * belong to. The caller changes the grid and hands the step to record separately; undo and redo
 * then write the texts into the grid they are given and undo moves the selection.
 */
#include "grid/grid_history.h"

#include "tests/grid/grid_events.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

// Builds a step for one typed cell. Its range is that cell, and the closing true sets it apart
// from the range steps below, which pass false.
HistoryStep typedStep(int col, int row, const UString& before, const UString& after) {
    return {{{col, row, before, after}}, {col, row, col, row}, true};
}

TEST(GridHistory, UndoAndRedoWalkTheStepsInOrderAndANewStepDropsWhatWasUndone) {
    RecordingGrid g;
    GridHistory history;
    g.grid.setCell(1, 1, u"a");
    history.record(typedStep(1, 1, u"1,1", u"a"));
    StringGrid before{4, 3};
    // The copy must be taken before the two writes, as differences compares it with the grid
    // afterwards to find cells 2,1 and 3,2.
    CopyGrid(g.grid, before);
    g.grid.setCell(2, 1, u"x");
    g.grid.setCell(3, 2, u"y");
    history.record({GridHistory::differences(before, g.grid), {2, 1, 3, 2}, false});

    ASSERT_TRUE(history.undo(g.grid));
    EXPECT_EQ(g.grid.cell(2, 1), u"2,1");
    EXPECT_EQ(g.grid.cell(3, 2), u"3,2");
    EXPECT_EQ(g.grid.Selection(), (GridRect{2, 1, 2, 1})) << "the range's top-left cell";
    ASSERT_TRUE(history.undo(g.grid));
    EXPECT_EQ(g.grid.cell(1, 1), u"1,1");
    EXPECT_EQ(g.grid.Selection(), (GridRect{1, 1, 1, 1}));
    EXPECT_FALSE(history.undo(g.grid));

    ASSERT_TRUE(history.redo(g.grid));
    EXPECT_EQ(g.grid.cell(1, 1), u"a");
    // One of the two undone steps has been redone here, so the range step is still waiting.
    // Recording now discards it, which leaves two steps to undo.
    history.record(typedStep(1, 2, u"1,2", u"b"));
    EXPECT_FALSE(history.canRedo()) << "the undone range step is gone";
    ASSERT_TRUE(history.undo(g.grid));
    ASSERT_TRUE(history.undo(g.grid));
    EXPECT_EQ(g.grid.cell(1, 1), u"1,1");
    EXPECT_EQ(g.grid.cell(2, 1), u"2,1");
}

// Views that redraw what changed learn of every cell an undo writes.
TEST(GridHistory, UndoWritesThroughTheGridSoItsViewsAreTold) {
    RecordingGrid g;
    GridHistory history;
    int told = 0;
    const Subscription view = g.grid.subscribe([&] { ++told; });
    history.record({{{1, 1, u"1,1", u"p"}, {2, 2, u"2,2", u"q"}}, {1, 1, 2, 2}, false});
    g.grid.setCell(1, 1, u"p");
    g.grid.setCell(2, 2, u"q");
    // The two setCell calls above reach the view as well, so the count restarts to measure the
    // undo alone.
    told = 0;
    history.undo(g.grid);
    EXPECT_GT(told, 0);
    EXPECT_EQ(g.grid.cell(1, 1), u"1,1");
    EXPECT_EQ(g.grid.cell(2, 2), u"2,2");
}

TEST(GridHistory, KeepsTheNewestStepsWithinItsBounds) {
    GridHistory history;
    for (std::size_t i = 0; i < GridHistory::kMaxSteps + 50; ++i)
        history.record(typedStep(1, 1, u"", fromUtf8(std::to_string(i))));
    EXPECT_EQ(history.stepCount(), GridHistory::kMaxSteps);
    EXPECT_GE(GridHistory::kMaxSteps, 100u);

    // Steps that each empty a 100,000-cell grid of 40-unit texts: the oldest go, the newest stays.
    StringGrid full{101, 1001};
    StringGrid empty{101, 1001};
    for (int r = 1; r < 1001; ++r)
        for (int c = 1; c < 101; ++c)
            full.setCell(c, r, UString(40, u'字'));
    // Row 0 and column 0 are empty in both grids, which leaves 1000 rows of 100 cells. At 40 units
    // each, a step carries 4,000,000 units of old text, and the loop offers twenty of them.
    const std::vector<CellChange> cleared = GridHistory::differences(full, empty);
    ASSERT_EQ(cleared.size(), 100000u);
    for (int i = 0; i < 20; ++i)
        history.record({cleared, {1, 1, 100, 1000}, false});
    EXPECT_LE(history.storedUnits(), GridHistory::kMaxStoredUnits);
    EXPECT_GE(history.stepCount(), 1u);
    // The grid was empty all along, so the text in its last cell can only come from the step that
    // was kept.
    EXPECT_TRUE(history.undo(empty));
    EXPECT_EQ(empty.cell(100, 1000), UString(40, u'字'));
}

TEST(GridHistory, AStepThatChangesNothingIsNotKept) {
    GridHistory history;
    history.record({{}, {1, 1, 1, 1}, false});
    EXPECT_FALSE(history.canUndo());
}

} // namespace
} // namespace qv::testing
