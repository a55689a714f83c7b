/*
 * Checks which texts of a grid column are offered as input for its cells, and how the popup that
 * offers them behaves. The helper column() fills column 1, and ColumnCandidates is then either
 * called on the bare grid or reached through the form, by a double click or by makeInputList.
 * While the popup is up the platform fake calls onInputList, where a test plays the user: it
 * records the list, picks an item or ends the popup. The result is then read back from the cell,
 * the editor, the memo or the popup's position.
 */
#include "candidates/input_candidates.h"
#include "tests/support/form_fixture.h"
#include "tests/support/grid_text.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

using Texts = std::vector<UString>;

// A grid whose column 1 holds the given texts from row 1 down.
void column(StringGrid& grid, const Texts& texts) {
    grid.setColCount(3);
    // Row 0 is left unfilled, hence the extra row: four texts need five rows, and texts[0] lands
    // in row 1.
    grid.setRowCount(static_cast<int>(texts.size()) + 1);
    for (int r = 1; r <= static_cast<int>(texts.size()); ++r)
        grid.setCell(1, r, texts[static_cast<std::size_t>(r - 1)]);
}

TEST(ColumnCandidates, DistinctNonBlankTextsFromTheFirstNonFixedRow) {
    StringGrid grid;
    column(grid, {u"header", u"fixed", u"b", u"A", u"b", u" ", u"a ", u"\t\r", u"　", u"B"});
    // Rows 0 to 2 become fixed, which drops "header" and "fixed". Of the rest, the second "b" is a
    // duplicate and the texts of plain spaces, tabs and returns are blank. "B" stays beside "b"
    // because duplicates are matched by case, and the full-width space does not count as blank.
    grid.setFixedRows(3);
    EXPECT_EQ(ColumnCandidates(grid, 1), (Texts{u"b", u"A", u"a ", u"　", u"B"}));
}

// Row 1 is the table's header: the name of the column is nothing to type into its cells.
TEST(ColumnCandidates, TheHeaderRowIsNoCandidate) {
    StringGrid grid;
    // "品名 " in row 3 differs from the header by its trailing space and stays: texts are compared
    // and offered untrimmed.
    column(grid, {u"品名", u"ボルト", u"品名 ", u"ナット"});
    EXPECT_EQ(ColumnCandidates(grid, 1), (Texts{u"ボルト", u"品名 ", u"ナット"}));
}

struct CandidatePopupTest : ::testing::Test {
    FormFixture fx;
    TzarnVNTForm& form = fx.form;
    StringGrid& grid = fx.form.StringGrid1;
    Texts offered;

    CandidatePopupTest() {
        // Copies the items while the popup is up and chooses nothing. A test that sets its own
        // onInputList replaces this hook, and offered is then no longer filled.
        fx.platform.onInputList = [this](TInputListForm& popup) { offered = popup.ListBox1.Items(); };
    }
};

TEST_F(CandidatePopupTest, SortedByThePlatformCollationIgnoringCase) {
    column(grid, {u"header", u"b", u"A", u"b", u" ", u"a ", u"c"});
    grid.setSelection({1, 2, 1, 2});
    grid.doubleClick();
    EXPECT_EQ(offered, (Texts{u"A", u"a ", u"b", u"c"}));
    // The first item is preselected, not the cell's own text: "b" would be index 2.
    EXPECT_EQ(form.InputListForm.ListBox1.ItemIndex(), 0);
    EXPECT_EQ(form.Memo1.Lines(), (Texts{u"[DblClick]"}));
    EXPECT_EQ(grid.cell(1, 2), u"b") << "closed with its close box: nothing chosen";
}

TEST_F(CandidatePopupTest, AColumnWithoutCandidatesShowsNothing) {
    column(grid, {u"", u"  ", u"\t"});
    // The result tells whether the popup was shown. It is false here, and true further down even
    // for a popup that was cancelled.
    EXPECT_FALSE(form.makeInputList());
    EXPECT_EQ(fx.platform.inputListShown, 0);
}

TEST_F(CandidatePopupTest, ConfirmingWritesTheChoiceIntoTheCurrentCellAndTheOpenEditor) {
    column(grid, {u"header", u"x", u"y", u""});
    grid.setSelection({1, 4, 1, 4});
    // The editor is opened before the popup, so the choice has to reach both the stored cell and
    // the text being edited.
    grid.showEditor();
    fx.platform.onInputList = [](TInputListForm& popup) {
        // The candidates are x and y, so index 1 is "y"; the empty current cell adds none.
        popup.ListBox1.setItemIndex(1);
        std::uint16_t key = vk::Return;
        popup.ListBox1KeyDown(key, {});
    };
    EXPECT_TRUE(form.makeInputList());
    EXPECT_EQ(grid.cell(1, 4), u"y");
    EXPECT_EQ(grid.EditorText(), u"y");
}

TEST_F(CandidatePopupTest, CancelledOrDeactivatedPopupLeavesTheCell) {
    column(grid, {u"header", u"x"});
    const std::function<void(TInputListForm&)> endings[] = {
        [](TInputListForm& popup) {
            std::uint16_t key = vk::Escape;
            popup.ListBox1KeyDown(key, {});
        },
        [](TInputListForm& popup) { popup.ApplicationDeactivated(); },
        [](TInputListForm& popup) {
            // With no item selected, a double click has nothing to write and must not touch the
            // cell.
            popup.ListBox1.setItemIndex(-1);
            popup.ListBox1DblClick();
        },
    };
    for (const auto& ending : endings) {
        grid.setCell(1, 1, u"kept");
        fx.platform.onInputList = ending;
        EXPECT_TRUE(form.makeInputList());
        EXPECT_EQ(grid.cell(1, 1), u"kept");
    }
}

TEST_F(CandidatePopupTest, PlacedAtTheCellAndKeptOnTheScreen) {
    // Column widths 40, row heights 20; the grid's client area starts at (100, 200) on the screen unless a case
    // moves it. The popup is 304 x 208.
    grid.setColCount(30);
    grid.setRowCount(30);
    TInputListForm& popup = form.InputListForm;
    // Scrolling shifts the popup with its cell: two columns take 308 to 228, one row takes 53 to
    // 33. On a screen 500 wide, 308 + 304 = 612 passes the right edge, so the popup moves back to
    // 196. For the grid at x = -200, -200 + 8 + 40 = -152 is raised to 0.
    struct Case {
        const char* what;
        int col, row, leftCol, topRow;
        ScreenSize screen;
        PixelPoint gridScreen;
        int left, top;
    } cases[] = {
        // x = 100 + 8 + 4 * 40 + 40; y = 200 + 41 + 2 * 20 - 208 - 20
        {"above the cell", 5, 3, 1, 1, {1920, 1080}, {100, 200}, 308, 53},
        {"scrolled", 5, 3, 3, 2, {1920, 1080}, {100, 200}, 228, 33},
        {"at the right edge", 5, 3, 1, 1, {500, 1080}, {100, 200}, 500 - 304, 53},
        // The cell spans y 171 to 191: no room above it, so the popup starts at its lower edge.
        {"below a cell near the top", 5, 1, 1, 1, {1920, 1080}, {100, 150}, 308, 191},
        {"no room above nor below", 5, 1, 1, 1, {1920, 300}, {100, 150}, 308, 300 - 208},
        {"screen shorter than the popup", 5, 1, 1, 1, {1920, 150}, {100, 150}, 308, 0},
        {"grid left of the screen", 1, 3, 1, 1, {1920, 1080}, {-200, 200}, 0, 53},
    };
    for (const Case& c : cases) {
        fx.platform.screen = c.screen;
        fx.platform.gridScreenOrigin = c.gridScreen;
        grid.setSelection({c.col, c.row, c.col, c.row});
        grid.setLeftCol(c.leftCol);
        grid.setTopRow(c.topRow);
        // One text in the cell's column gives the popup something to offer; without a candidate it
        // would not be shown.
        grid.setCell(c.col, 10, u"x");
        form.makeInputList();
        EXPECT_EQ(popup.Window.Left(), c.left) << c.what;
        EXPECT_EQ(popup.Window.Top(), c.top) << c.what;
    }
}

} // namespace
} // namespace qv::testing
