/*
 * Sends key presses to the form's main grid and checks the cursor, the state of the cell editor,
 * the returned key code and the log lines. The fixture fills a table of three data columns and two
 * data rows and wraps the grid's select-cell callback, so a test sees each cell a move passes
 * through while the form's own handler still runs. A test ticks its check boxes and places the
 * cursor first, then presses keys. A returned code of 0 means the key was consumed.
 */
#include "tests/support/form_fixture.h"
#include "tests/support/grid_text.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

constexpr ShiftState kNone{};
constexpr ShiftState kCtrl{.Ctrl = true};
constexpr ShiftState kShift{.Shift = true};

struct KeysTest : ::testing::Test {
    // Must stay the first member: form and grid are references into it, and members are
    // initialised in declaration order.
    FormFixture fx;
    TzarnVNTForm& form = fx.form;
    StringGrid& grid = fx.form.StringGrid1;
    std::vector<std::pair<int, int>> visited;

    KeysTest() {
        setRows(grid, kSmallTable);
        grid.onSelectCell = [this](int c, int r, bool& canSelect) {
            visited.emplace_back(c, r);
            form.StringGrid1SelectCell(grid, c, r, canSelect);
        };
    }
    void at(int col, int row) { grid.setSelection({col, row, col, row}); }
    std::pair<int, int> cursor() const { return {grid.Col(), grid.Row()}; }
    std::vector<UString> log() const { return form.Memo1.Lines(); }
};

TEST_F(KeysTest, EnterMovesThenOpensTheEditorOnTheNewCell) {
    form.CheckBox2.setChecked(true);
    at(3, 2);
    EXPECT_EQ(grid.keyPress(u'\r', kNone), 0);
    EXPECT_EQ(cursor(), std::make_pair(1, 1));
    // The list starts with {3, 1}, not {3, 2}, so placing the cursor with at() raises no
    // notification. The move wraps the row first, then the column.
    EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{3, 1}, {1, 1}})) << "passes the cell in between";
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_TRUE(log().empty());
}

TEST_F(KeysTest, EnterDownOverTwoFixedRows) {
    // With two fixed rows the data rows are 2 and 3. Going down from (1, 3) therefore leaves the
    // column and lands on (2, 2), not on row 1.
    setRows(grid, {{u"", u"1", u"2"}, {u"1", u"", u""}, {u"2", u"", u""}, {u"3", u"", u""}});
    grid.setFixedRows(2);
    form.CheckBox3.setChecked(true);
    at(1, 3);
    grid.keyPress(u'\r', kNone);
    EXPECT_EQ(cursor(), std::make_pair(2, 2));
}

TEST_F(KeysTest, ShiftEnterIsConsumedAndLogged) {
    form.CheckBox2.setChecked(true);
    at(1, 1);
    EXPECT_EQ(grid.keyPress(u'\r', kShift), 0);
    EXPECT_EQ(cursor(), std::make_pair(3, 2));
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(log(), (std::vector<UString>{u"[Shift]+[Enter]"}));
}

TEST_F(KeysTest, WithNeitherDirectionEnterOnlyTogglesTheEditor) {
    at(2, 1);
    grid.keyPress(u'\r', kNone);
    EXPECT_TRUE(grid.EditorMode());
    grid.keyPress(u'\r', kShift);
    EXPECT_EQ(cursor(), std::make_pair(2, 1));
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_EQ(log(), (std::vector<UString>{u"[Shift]+[Enter]"}));
}

TEST_F(KeysTest, CtrlEnterRunsTheUpdateOnlyWhenItIsEnabled) {
    // 10 is the line feed character that Ctrl+Enter produces, in place of the carriage return of a
    // plain Enter.
    EXPECT_EQ(grid.keyPress(10, kCtrl), 0);
    EXPECT_EQ(log(), (std::vector<UString>{u"[Ctrl]+[Enter]"}));
    EXPECT_TRUE(fx.drawing.calls.empty());

    for (double v : {0.0, 10.0}) {
        fx.drawing.addLine({v, 0, 0}, {v, 10, 0});
        fx.drawing.addLine({0, v, 0}, {10, v, 0});
    }
    fx.drawing.addText(u"t", 0, {5, 5, 0}, {0, 0, 0});
    fx.acquireAll();
    grid.setCell(1, 1, u"u");
    grid.keyPress(10, kCtrl);
    EXPECT_EQ(fx.drawing.find(fx.drawing.ids().back())->text, u"u");
}

TEST_F(KeysTest, EscapeAsksTheEditorForItsUndo) {
    grid.keyPress(27, kNone);
    EXPECT_EQ(log(), (std::vector<UString>{u"[ESC]", u"UNDO 失敗"}));
    grid.keyPress(u'x', kNone);
    grid.keyPress(27, kNone);
    EXPECT_EQ(grid.cell(1, 1), u"a");
    grid.keyPress(27, kNone);
    EXPECT_EQ(grid.cell(1, 1), u"x");
    // The first Escape logs two lines because nothing could be undone, the other two log one each:
    // 2 + 1 + 1 = 4. The second undo reverses the first, so "x" returns.
    EXPECT_EQ(log().size(), 4u);
}

TEST_F(KeysTest, UpperCaseTouchesOnlyAsciiLetters) {
    form.CheckBox4.setChecked(true);
    grid.showEditor();
    // '`' and '{' are the direct neighbours of 'a' and 'z', so they catch a range that is off by
    // one.
    const std::pair<char16_t, char16_t> cases[] = {
        {u'a', u'A'},   {u'z', u'Z'}, {u'A', u'A'}, {u'`', u'`'},   {u'{', u'{'},
        {u'ａ', u'ａ'}, {u'é', u'é'}, {u'ß', u'ß'}, {u'\b', u'\b'},
    };
    for (const auto& [typed, arrives] : cases)
        EXPECT_EQ(grid.keyPress(typed, kNone), arrives) << static_cast<int>(typed);
}

TEST_F(KeysTest, CtrlSpaceOpensTheCandidatesAndIsConsumed) {
    form.CheckBox4.setChecked(true);
    EXPECT_EQ(grid.keyPress(u' ', kCtrl), 0);
    EXPECT_EQ(fx.platform.inputListShown, 1);
    EXPECT_EQ(log(), (std::vector<UString>{u"[Ctrl]+[Space]"}));
    EXPECT_FALSE(grid.EditorMode());
}

// A field drawn over columns 2 and 3 keeps its text in column 3: its candidates are that column's texts, and
// the choice goes to the cell its text is kept in.
TEST_F(KeysTest, AFieldsCandidatesComeFromTheColumnItsTextIsKeptIn) {
    // The rectangle spans columns 2 to 3 of row 1; the trailing 3, 1 names the cell that keeps the
    // text.
    grid.setMergedRegions({{{2, 1, 3, 1}, 3, 1}});
    form.CheckBox4.setChecked(true);
    std::vector<UString> shown;
    fx.platform.onInputList = [&](TInputListForm& popup) {
        shown = popup.ListBox1.Items();
        popup.ListBox1.setItemIndex(0);
        popup.setModalResult(ModalResult::OK);
    };
    at(2, 1);
    grid.keyPress(u' ', kCtrl);
    // Column 3 holds "c" in row 1 and "f" in row 2; row 1 is not offered.
    EXPECT_EQ(shown, (std::vector<UString>{u"f"})) << "the texts below the header row";
    EXPECT_EQ(grid.cell(3, 1), u"f");
    EXPECT_EQ(grid.cell(2, 1), u"b");
}

} // namespace
} // namespace qv::testing
