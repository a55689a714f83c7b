/*
 * Checks how merged fields behave in a grid under the cursor, the mouse, the editor and the
 * clipboard functions. A field has two special cells, which may differ: the cursor stands on the
 * top-left one, while the text is read from and written to the text cell. Keys, clicks and Enter
 * steps must therefore lead to the first, and editing, pasting and clearing to the second. The
 * fields are set after the grid has its size, since a change of size drops them.
 */
#include "grid/enter_navigation.h"
#include "grid/range_text.h"
#include "grid/string_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace qv {
namespace {

constexpr ShiftState kNone{};
// The first of the three flags is Shift.
constexpr ShiftState kShift{true, false, false};

// 4 × 3 data cells: a label over columns 2 and 3 of row 1, its text drawn in column 3, and a date over rows 1
// and 2 of column 4, its text drawn in row 2. Cell 2,1 holds a second text of the label's field, hidden by it.
struct TitleGrid {
    StringGrid grid{5, 4};
    std::vector<std::string> edits;

    TitleGrid() {
        grid.setCell(1, 1, u"a");
        grid.setCell(2, 1, u"hidden");
        grid.setCell(3, 1, u"label");
        grid.setCell(4, 2, u"date");
        grid.setCell(1, 3, u"b");
        // A region lists its cells as left, top, right and bottom, then the column and row of its
        // text cell. In both fields that cell is not the top-left one, so mixing up the two makes
        // a test fail.
        grid.setMergedRegions({{{2, 1, 3, 1}, 3, 1}, {{4, 1, 4, 2}, 4, 2}});
        // Records which cell the editor asks for, and with what text.
        grid.onGetEditText = [this](int c, int r, UString& text) {
            edits.push_back("get " + std::to_string(c) + "," + std::to_string(r) + " " + toUtf8(text));
        };
    }
    std::pair<int, int> cursor() const { return {grid.Col(), grid.Row()}; }
};

TEST(MergedRegions, TheCursorLandsOnAFieldsTopLeftCellAndLeavesByItsFarEdge) {
    struct Step {
        std::pair<int, int> from;
        std::uint16_t key;
        ShiftState shift;
        std::pair<int, int> to;
    };
    const Step steps[] = {
        {{1, 1}, vk::Right, kNone, {2, 1}}, {{2, 1}, vk::Right, kNone, {4, 1}}, {{4, 1}, vk::Down, kNone, {4, 3}},
        {{4, 3}, vk::Up, kNone, {4, 1}},    {{4, 1}, vk::Left, kNone, {2, 1}},  {{3, 2}, vk::Up, kNone, {2, 1}},
        {{2, 1}, vk::Down, kNone, {2, 2}},  {{2, 1}, vk::Tab, kNone, {4, 1}},   {{4, 1}, vk::Tab, kNone, {1, 2}},
        {{4, 1}, vk::Tab, kShift, {2, 1}},  {{3, 3}, vk::Right, kNone, {4, 3}}, {{4, 3}, vk::Up, kNone, {4, 1}},
        {{1, 2}, vk::End, kNone, {4, 1}},
    };
    // A step that lands inside a field is moved to its top-left cell, and a step out starts from
    // the far edge. Right from 2,1 passes column 3 and reaches 4,1, and Down from 4,1 passes row 2
    // and reaches 4,3. End from 1,2 arrives at 4,2, which belongs to the date, so the cursor
    // stands on 4,1.
    for (const Step& s : steps) {
        TitleGrid g;
        g.grid.setSelection({s.from.first, s.from.second, s.from.first, s.from.second});
        g.grid.keyDown(s.key, s.shift);
        EXPECT_EQ(g.cursor(), s.to) << "from " << s.from.first << "," << s.from.second << " key " << s.key;
    }
}

// Tab and Enter walk every cell the cursor can stand on once and come back to the first, also with fields in the
// last row and the last column, where a step from the field's top-left cell lands in the field again.
TEST(MergedRegions, TabAndEnterWalkThroughEveryFieldOnceAndWrapAround) {
    using Cells = std::vector<std::pair<int, int>>;
    // Fields: 2-3 of row 1, rows 2-3 of column 4, columns 1-2 of row 3.
    const Cells readingOrder{{1, 1}, {2, 1}, {4, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {1, 3}, {3, 3}};
    // Cells covered by a field are absent: column 2 ends at 2,2 because 2,3 belongs to the field
    // at 1,3, and column 3 begins at 3,2 because 3,1 belongs to the field at 2,1.
    const Cells columnOrder{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 1}, {4, 2}};
    // The first cell stays in front because the backward walks start at 1,1 too. Only the rest is
    // turned round, so reading order becomes 1,1, then 3,3, then 1,3.
    auto reversed = [](Cells cells) {
        std::reverse(cells.begin() + 1, cells.end());
        return cells;
    };
    struct Walk {
        const char* name;
        std::function<void(StringGrid&)> step;
        Cells cells;
    };
    auto enter = [](EnterDirection direction, bool back) {
        return [=](StringGrid& g) {
            ApplyCursorSteps(g, back ? EnterBackwardSteps(g, direction) : EnterForwardSteps(g, direction));
        };
    };
    const Walk walks[] = {
        {"Tab", [](StringGrid& g) { g.keyDown(vk::Tab, kNone); }, readingOrder},
        {"Shift+Tab", [](StringGrid& g) { g.keyDown(vk::Tab, kShift); }, reversed(readingOrder)},
        {"Enter across", enter(EnterDirection::Right, false), readingOrder},
        {"Shift+Enter across", enter(EnterDirection::Right, true), reversed(readingOrder)},
        {"Enter down", enter(EnterDirection::Down, false), columnOrder},
        {"Shift+Enter down", enter(EnterDirection::Down, true), reversed(columnOrder)},
    };
    for (const Walk& walk : walks) {
        StringGrid grid(5, 4);
        grid.setMergedRegions({{{2, 1, 3, 1}, 2, 1}, {{4, 2, 4, 3}, 4, 2}, {{1, 3, 2, 3}, 1, 3}});
        grid.setSelection({1, 1, 1, 1});
        Cells visited{{grid.Col(), grid.Row()}};
        // One step for each cell makes nine moves and ten recorded positions. The last must be 1,1
        // again, so a skipped cell, a repeated one or a cursor stuck in a field would show.
        for (std::size_t i = 0; i < walk.cells.size(); ++i) {
            walk.step(grid);
            visited.emplace_back(grid.Col(), grid.Row());
        }
        Cells expected = walk.cells;
        expected.push_back(walk.cells.front());
        EXPECT_EQ(visited, expected) << walk.name;
    }
}

TEST(MergedRegions, AClickOnAnyCellOfAFieldSelectsItsTopLeftCellAndASecondOpensTheEditor) {
    TitleGrid g;
    // The click falls on the label's second cell, yet the cursor must go to 2,1. The same click
    // again finds the cursor on that field and opens the editor.
    g.grid.mouseDown(MouseButton::Left, kNone, 3, 1);
    EXPECT_EQ(g.cursor(), (std::pair{2, 1}));
    EXPECT_FALSE(g.grid.EditorMode());
    g.grid.mouseDown(MouseButton::Left, kNone, 3, 1);
    EXPECT_TRUE(g.grid.EditorMode());
}

TEST(MergedRegions, TheEditorWorksOnTheCellHoldingTheFieldsText) {
    TitleGrid g;
    g.grid.setCol(2);
    g.grid.keyPress(u'\r', kNone);
    ASSERT_TRUE(g.grid.EditorMode());
    EXPECT_EQ(g.grid.EditorText(), u"label");
    // The cursor is on 2,1, but the editor must ask for 3,1, where the text is. Asking for the
    // cursor's own cell would bring up the hidden text.
    EXPECT_EQ(g.edits, (std::vector<std::string>{"get 3,1 label"}));
    g.grid.editorTextChanged(u"title");
    EXPECT_EQ(g.grid.cell(3, 1), u"title");
    EXPECT_EQ(g.grid.cell(2, 1), u"hidden") << "the hidden text's cell is not written";
    g.grid.keyPress(u'\r', kNone);

    // Typing on the closed date field replaces the date, not the empty top-left cell.
    g.grid.setCol(4);
    // The typed character opens the editor and takes the place of the whole old text, so "date"
    // becomes "x".
    g.grid.keyPress(u'x', kNone);
    EXPECT_EQ(g.grid.cell(4, 2), u"x");
    EXPECT_EQ(g.grid.cell(4, 1), u"");
    EXPECT_EQ(g.cursor(), (std::pair{4, 1}));
    EXPECT_TRUE(g.grid.EditorMode()) << "an editor on the field's text cell belongs to the cursor on the field";
}

TEST(MergedRegions, CopyPasteAndDeleteTreatAFieldAsItsTopLeftCell) {
    TitleGrid g;
    EXPECT_EQ(g.grid.shownText(2, 1), u"label");
    EXPECT_EQ(g.grid.shownText(3, 1), u"");
    // The label appears in its top-left position and its second cell is empty. The date appears in
    // row 1 although it is stored in row 2, which is why the second line holds nothing but tabs.
    EXPECT_EQ(RangeText(g.grid, {1, 1, 4, 2}), u"a\tlabel\t\tdate\r\n\t\t\t\r\n");

    // Pasting goes by position: y falls on 2,1 and is stored in 3,1, z falls on 3,1 itself and is
    // dropped, and w falls on 4,1 and is stored in 4,2.
    EXPECT_EQ(PasteText(g.grid, {1, 1, 1, 1}, u"x\ty\tz\tw"), 0);
    EXPECT_EQ(g.grid.cell(1, 1), u"x");
    EXPECT_EQ(g.grid.cell(3, 1), u"y");
    EXPECT_EQ(g.grid.cell(2, 1), u"hidden") << "a field's other cells take nothing";
    EXPECT_EQ(g.grid.cell(4, 2), u"w");
    EXPECT_EQ(g.grid.cell(4, 1), u"");

    // What counts is whether the range holds a field's top-left cell. The date's text in 4,2 is
    // cleared although it lies outside the range, because 4,1 is inside.
    ClearRange(g.grid, {3, 1, 4, 1});
    EXPECT_EQ(g.grid.cell(3, 1), u"y") << "the range misses the label's top-left cell";
    EXPECT_EQ(g.grid.cell(4, 2), u"");
    ClearRange(g.grid, {2, 1, 2, 1});
    EXPECT_EQ(g.grid.cell(3, 1), u"");
    EXPECT_EQ(g.grid.cell(2, 1), u"hidden");
}

TEST(MergedRegions, FieldsThatDoNotFitAreDroppedAndANewTableForgetsThem) {
    TitleGrid g;
    g.grid.setMergedRegions({
        {{1, 1, 2, 1}, 1, 1}, // kept
        {{2, 1, 2, 3}, 2, 2}, // overlaps the first
        {{3, 2, 3, 2}, 3, 2}, // a single cell
        {{3, 1, 4, 1}, 1, 1}, // its text cell lies outside it
        {{0, 2, 1, 2}, 1, 2}, // reaches into the header column
        {{3, 3, 5, 3}, 3, 3}, // reaches past the last column
        {{3, 3, 4, 3}, 4, 3}, // kept
    });
    // Regions are taken in the order given, so the earlier of two overlapping ones wins, and the
    // kept ones close up: the last of the seven is now at index 1.
    ASSERT_EQ(g.grid.mergedRegions().size(), 2u);
    EXPECT_EQ(g.grid.mergedRegions()[1].cells, (GridRect{3, 3, 4, 3}));
    EXPECT_EQ(g.grid.regionAt(2, 3), nullptr);
    g.grid.clearCells();
    EXPECT_TRUE(g.grid.mergedRegions().empty());
    // A region is set again because clearCells has just dropped the others; without it the check
    // after the resize would prove nothing.
    g.grid.setMergedRegions({{{1, 1, 2, 1}, 1, 1}});
    g.grid.setRowCount(5);
    EXPECT_TRUE(g.grid.mergedRegions().empty());
}

TEST(MergedRegions, AFieldWhoseTopLeftCellIsFrozenShowsItsLatticeCells) {
    TitleGrid g;
    // Three fixed columns freeze 0 to 2 and with them the label's top-left cell, where the cursor
    // could no longer stand. Cell 3,1 then acts as an ordinary cell, showing its own text and
    // taking the cursor.
    g.grid.setFixedCols(3);
    EXPECT_EQ(g.grid.regionAt(3, 1), nullptr);
    EXPECT_EQ(g.grid.shownText(3, 1), u"label");
    g.grid.setCol(3);
    EXPECT_EQ(g.cursor(), (std::pair{3, 1}));
}

} // namespace
} // namespace qv
