/*
 * Checks where Enter and its backward form move the cursor in a grid with fixed rows and columns.
 * EnterForwardSteps and EnterBackwardSteps work out a list of single-axis steps from the grid's
 * selection, and ApplyCursorSteps carries such a list out. The first test compares the lists
 * alone, the second watches the moves they cause.
 */
#include "grid/enter_navigation.h"
#include "grid/string_grid.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Steps = std::vector<CursorStep>;
CursorStep C(int v) {
    return {CursorStep::Axis::Col, v};
}
CursorStep R(int v) {
    return {CursorStep::Axis::Row, v};
}

struct Case {
    const char* name;
    int fixed; // rows and columns
    EnterDirection direction;
    bool backward;
    int col, row;
    // The order counts, since the lists are compared element by element. An empty list means that
    // the cursor stays where it is.
    Steps steps;
};

// A 5 x 4 grid: last column 4, last row 3.
TEST(EnterNavigation, BothDirectionsWithOneAndTwoFixedRowsAndColumns) {
    const EnterDirection right = EnterDirection::Right;
    const EnterDirection down = EnterDirection::Down;
    const Case cases[] = {
        {"right: next column", 1, right, false, 2, 1, {C(3)}},
        {"right: wraps to the next row", 1, right, false, 4, 1, {R(2), C(1)}},
        {"right: last cell wraps to the first", 1, right, false, 4, 3, {R(1), C(1)}},
        {"right: first cell with two fixed", 2, right, false, 4, 3, {R(2), C(2)}},
        {"down: next row", 2, down, false, 3, 2, {R(3)}},
        {"down: bottom of a column goes to the next", 2, down, false, 3, 3, {R(2), C(4)}},
        {"down: last cell wraps", 1, down, false, 4, 3, {R(1), C(1)}},
        {"right back: previous column", 1, right, true, 3, 2, {C(2)}},
        {"right back: row start goes up", 2, right, true, 2, 3, {R(2), C(4)}},
        {"right back: first cell goes to the last", 1, right, true, 1, 1, {R(3), C(4)}},
        {"down back: previous row", 1, down, true, 2, 3, {R(2)}},
        {"down back: top of a column goes to the previous bottom", 2, down, true, 3, 2, {C(2), R(3)}},
        {"down back: first cell goes to the last", 2, down, true, 2, 2, {R(3), C(4)}},
        {"neither", 1, EnterDirection::None, false, 2, 2, {}},
        {"neither back", 1, EnterDirection::None, true, 2, 2, {}},
    };
    // The fixed count sets the cell a wrap returns to. With two fixed rows and columns, going down
    // from 3,3 finds no row below, so the steps are row 2 and then column 4.
    for (const Case& c : cases) {
        StringGrid grid(5, 4);
        grid.setFixedCols(c.fixed);
        grid.setFixedRows(c.fixed);
        grid.setSelection({c.col, c.row, c.col, c.row});
        const Steps steps = c.backward ? EnterBackwardSteps(grid, c.direction) : EnterForwardSteps(grid, c.direction);
        EXPECT_EQ(steps, c.steps) << c.name;
    }
}

TEST(EnterNavigation, EachStepIsACursorMoveOfItsOwn) {
    StringGrid grid(5, 4);
    // The cursor starts in the last column, so the wrap to the next row needs two steps. They must
    // raise onSelectCell for 4,2 and then for 1,2; a single jump would report 1,2 alone.
    grid.setSelection({4, 1, 4, 1});
    std::vector<std::pair<int, int>> visited;
    grid.onSelectCell = [&](int c, int r, bool&) { visited.emplace_back(c, r); };
    ApplyCursorSteps(grid, {R(2), C(1)});
    EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{4, 2}, {1, 2}}));
}

} // namespace
} // namespace qv
