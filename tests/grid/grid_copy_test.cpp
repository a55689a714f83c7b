// A grid copied with CopyGrid and the grid it was copied from share their cells until one of them changes: a change
// to either must never show in the other, however it is made.
#include "grid/string_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qv::testing {
namespace {

// A 4 x 3 grid with a text and an object in every cell.
void fill(StringGrid& grid) {
    // The size is set first so that every cell written below exists.
    grid.setColCount(4);
    grid.setRowCount(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            grid.setCell(c, r, u"cell text " + decimal(c) + u"," + decimal(r));
            // The objects are all different and none is zero: cell 0,0 holds 1 and cell 1,2 holds
            // 202. A misplaced object therefore shows, and storing 0 is a real change.
            grid.setObject(c, r, 100 * r + c + 1);
        }
}

// Lists the cells row by row. The size is not stored, but it shows in the length: 12 entries for 4
// by 3, 30 after growing to 6 by 5.
std::vector<std::pair<UString, std::int64_t>> contents(const StringGrid& grid) {
    std::vector<std::pair<UString, std::int64_t>> cells;
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            cells.emplace_back(grid.cell(c, r), grid.object(c, r));
    return cells;
}

TEST(GridCopy, AChangeToEitherGridLeavesTheOtherAsItWas) {
    struct Case {
        const char* what;
        std::function<void(StringGrid&)> change;
    };
    const std::vector<Case> cases = {
        {"a new text", [](StringGrid& g) { g.setCell(2, 1, u"changed"); }},
        {"another cell's text", [](StringGrid& g) { g.setCell(2, 1, g.cell(3, 2)); }},
        {"a new object", [](StringGrid& g) { g.setObject(1, 2, 0); }},
        {"more rows and columns", [](StringGrid& g) { g.setRowCount(5), g.setColCount(6); }},
        {"fewer rows and columns", [](StringGrid& g) { g.setRowCount(2), g.setColCount(2); }},
        {"emptied", [](StringGrid& g) { g.clearCells(); }},
        {"typed into",
         [](StringGrid& g) {
             // The editor is a separate way of writing a cell, so it has to part the shared cells
             // just as setCell does.
             g.setCol(1), g.setRow(1);
             g.showEditor();
             g.editorTextChanged(u"typed");
             g.hideEditor();
         }},
    };
    for (const Case& c : cases) {
        // Each change is made once to the source and once to the copy, with new grids each time so
        // that no earlier change has already separated them.
        for (const bool changeTheCopy : {false, true}) {
            StringGrid source;
            fill(source);
            StringGrid copy;
            CopyGrid(source, copy);
            StringGrid& changed = changeTheCopy ? copy : source;
            const StringGrid& other = changeTheCopy ? source : copy;
            const auto before = contents(other);
            c.change(changed);
            // Both grids held the same cells before the change, so this proves that the change
            // took effect. Without it, a change that did nothing would pass the next check.
            EXPECT_NE(contents(changed), before) << c.what;
            EXPECT_EQ(contents(other), before) << c.what << (changeTheCopy ? " in the copy" : " in the original");
        }
    }
}

TEST(GridCopy, TheCopyTakesTextsAndObjectsAndKeepsItsOwnNotes) {
    StringGrid source;
    fill(source);
    source.setCellNote(1, 1, u"the source's note");
    StringGrid copy;
    // This note is set before the copy is made, so it shows that CopyGrid leaves the target's
    // notes alone as well as not bringing the source's.
    copy.setCellNote(2, 1, u"the copy's note");
    int told = 0;
    copy.onCellsChanged = [&](const GridRect&) { ++told; };
    CopyGrid(source, copy);
    EXPECT_EQ(contents(copy), contents(source));
    EXPECT_EQ(copy.cellNote(1, 1), u"");
    EXPECT_EQ(copy.cellNote(2, 1), u"the copy's note");
    EXPECT_GT(told, 0);
    // Rows 1 and 2 hold a nonzero object in each column, hence 2. The count must be right after a
    // copy too, not just after setObject calls.
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(copy.objectCountBelowRow0(c), 2) << "column " << c;

    told = 0;
    CopyGrid(source, copy);
    EXPECT_EQ(told, 0) << "copying the same cells again changes none";
}

TEST(GridCopy, ANoteStaysWithItsCellThroughAResize) {
    StringGrid grid;
    fill(grid);
    grid.setCellNote(2, 1, u"kept");
    grid.setCellNote(3, 2, u"cut off");
    // Three columns leave 0 to 2, so the note on 2,1 stays and the one on 3,2 goes with its
    // column. Growing to five columns brings column 3 back without its old note.
    grid.setColCount(3);
    EXPECT_EQ(grid.cellNote(2, 1), u"kept");
    grid.setColCount(5);
    EXPECT_EQ(grid.cellNote(2, 1), u"kept");
    EXPECT_EQ(grid.cellNote(3, 2), u"") << "a note goes with the cell it was on";
    grid.setRowCount(6);
    EXPECT_EQ(grid.cellNote(2, 1), u"kept");
    grid.clearCells();
    EXPECT_EQ(grid.cellNote(2, 1), u"");
}

} // namespace
} // namespace qv::testing
