// What the grid window shows beyond the cell texts: the mark of a cell with a note, and the note as the
// tooltip of the cell under the pointer.
#include "tests/win32/shell_fixture.h"
#include "ui/win32/wide_text.h"

#include <utility>
#include <vector>

namespace qv::win32::testing {
namespace {

class GridViewTest : public ShellTest {
protected:
    void SetUp() override { acquire(); }

    COLORREF pixelAt(POINT designed) {
        const POINT screen = mainWindow().grid().clientToScreen(designed);
        HDC dc = GetDC(nullptr);
        const COLORREF colour = GetPixel(dc, screen.x, screen.y);
        ReleaseDC(nullptr, dc);
        return colour;
    }
};

TEST_F(GridViewTest, ACellWithANoteIsMarkedAndShowsItAsItsTooltip) {
    constexpr COLORREF kNoteMark = RGB(220, 0, 0);
    const UString note = u"隠れている文字:\n「A」 X= 2.000, Y= 7.000";
    form().StringGrid1.setCellNote(2, 2, note);
    settle();
    const RECT marked = *mainWindow().grid().cellRect(2, 2);
    const RECT plain = *mainWindow().grid().cellRect(1, 2);
    EXPECT_EQ(pixelAt({marked.right - 1, marked.top}), kNoteMark);
    EXPECT_NE(pixelAt({plain.right - 1, plain.top}), kNoteMark);
    EXPECT_NE(pixelAt({(marked.left + marked.right) / 2, (marked.top + marked.bottom) / 2}), kNoteMark);

    const std::optional<UString> tip = tooltipOverCell(2, 2);
    ASSERT_TRUE(tip) << "no tooltip over the marked cell";
    EXPECT_EQ(*tip, note);
}

// A merged field over the last two rows of the last column is one cell on screen: no line between its lattice
// cells, where the column beside it has one. Tab walks each field once and wraps from the last cell to the first.
TEST_F(GridViewTest, AMergedFieldIsOneCellOnScreenAndTabWalksThroughIt) {
    StringGrid& grid = form().StringGrid1;
    grid.setMergedRegions({{{2, 2, 2, 3}, 2, 2}});
    grid.setSelection({1, 1, 1, 1});
    settle();
    const RECT plain = *mainWindow().grid().cellRect(1, 2);
    const RECT field = *mainWindow().grid().cellRect(2, 2);
    ASSERT_GT(field.bottom, plain.bottom + 1) << "the field reaches over the row below";
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    EXPECT_NE(pixelAt({(plain.left + plain.right) / 2, plain.bottom}), window) << "the line below a plain cell";
    EXPECT_EQ(pixelAt({(field.left + field.right) / 2, plain.bottom}), window) << "no line inside the field";

    focusGrid();
    std::vector<std::pair<int, int>> walk;
    for (int i = 0; i < 6; ++i) {
        walk.emplace_back(grid.Col(), grid.Row());
        press(VK_TAB);
        settle();
    }
    EXPECT_EQ(walk, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {1, 1}}));
}

} // namespace
} // namespace qv::win32::testing
