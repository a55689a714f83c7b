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

// A paragraph text read with its line break shows its two lines one under the other in its cell; the third of a
// text taller than its row is cut at the cell's bottom.
class ParagraphCellViewTest : public ShellTest {
protected:
    // The runs of pixel rows of the cell that hold anything but the background, as the screen shows it.
    int inkedLineRuns(int col, int row) {
        const RECT cell = *mainWindow().grid().cellRect(col, row);
        HDC dc = GetDC(nullptr);
        const POINT origin = mainWindow().grid().clientToScreen({cell.left, cell.top});
        const COLORREF background = GetSysColor(COLOR_WINDOW);
        int runs = 0;
        bool inked = false;
        for (LONG y = 0; y < cell.bottom - cell.top; ++y) {
            bool ink = false;
            for (LONG x = 0; x < cell.right - cell.left && !ink; ++x)
                ink = GetPixel(dc, origin.x + x, origin.y + y) != background;
            runs += ink && !inked;
            inked = ink;
        }
        ReleaseDC(nullptr, dc);
        return runs;
    }
};

TEST_F(ParagraphCellViewTest, ATextWithLineBreaksShowsItsLinesInItsCell) {
    struct Case {
        const char16_t* content;
        int rowHeight;
        int runs;
    };
    // The 13-pixel grid font's lines are 13 to 20 pixels apart: two fit in 44 pixels, and in 28 the third line
    // starts at or below the cell's bottom.
    const Case cases[] = {{u"MM\\PMM", 44, 2}, {u"MM\\PMM\\PMM", 28, 2}, {u"MM", 44, 1}};
    for (const Case& c : cases) {
        drawing_.addMText(c.content, 1, {11, -11, 0});
        drawing_.scriptPick(drawing_.ids());
        acquire();
        form().StringGrid1.setRowHeight(3, c.rowHeight);
        settle();
        EXPECT_EQ(inkedLineRuns(2, 3), c.runs) << toUtf8(c.content);
        drawing_.erase(drawing_.ids().back());
    }
}

} // namespace
} // namespace qv::win32::testing
