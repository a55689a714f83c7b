/*
 * Checks the journal that keeps the texts of grid cells and puts them back, newest first and
 * separately for each grid. Add has to be called before the cell changes, since it records the
 * text of that moment.
 */
#include "grid/string_grid.h"
#include "grid/undo_cells.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(UndoCells, EachGridIsAStackOfItsOwn) {
    StringGrid a(4, 3);
    StringGrid b(4, 3);
    TUndoCells journal;
    a.setCell(1, 1, u"a1");
    EXPECT_EQ(journal.Add(&a, 1, 1)->UndoLevel(), 0);
    EXPECT_EQ(journal.Add(&b, 2, 2)->UndoLevel(), 0);
    a.setCell(1, 1, u"a1 edited");
    a.setCell(3, 2, u"a2");
    const TUndoCell* newest = journal.Add(&a, 3, 2);
    // Levels count per grid, so b's entry in between does not raise this one above 1.
    EXPECT_EQ(newest->UndoLevel(), 1);
    EXPECT_EQ(newest->Text(), u"a2");
    a.setCell(3, 2, u"a2 edited");

    // Undo also moves the cursor to the restored cell.
    journal.Undo(&a);
    EXPECT_EQ(a.cell(3, 2), u"a2");
    EXPECT_EQ(a.Col(), 3);
    EXPECT_EQ(a.Row(), 2);
    journal.Undo(&a);
    EXPECT_EQ(a.cell(1, 1), u"a1");
    EXPECT_EQ(journal.Count(), 1);
    journal.Undo(&a);
    EXPECT_EQ(journal.Count(), 1) << "b's entry is not a's";
}

TEST(UndoCells, EntriesOutsideTheGridAreDroppedOnTheWayToAnOlderOne) {
    StringGrid grid(6, 6);
    TUndoCells journal;
    grid.setCell(1, 1, u"inside");
    journal.Add(&grid, 1, 1);
    journal.Add(&grid, 5, 5);
    journal.Add(&grid, 4, 1);
    grid.setCell(1, 1, u"changed");
    grid.setColCount(3);
    grid.setRowCount(3);
    // In a 3 x 3 grid the indices end at 2, so the entries for 4,1 and 5,5 are discarded and the
    // same call goes on to 1,1.
    journal.Undo(&grid);
    EXPECT_EQ(grid.cell(1, 1), u"inside");
    EXPECT_EQ(journal.Count(), 0);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 3);
}

} // namespace
} // namespace qv
