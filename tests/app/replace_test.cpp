/*
 * Tests search and replace from the bottom up: folding one character, replacing within a text,
 * then the form's command with its dialog over a selection. The fixture supplies a callback that
 * plays the user: it notes the search text the dialog offers, fills in the fields and presses a
 * button. It has to be set with answer() before the command runs, because the dialog is answered
 * during that call.
 */
#include "tests/support/form_fixture.h"
#include "tests/support/grid_text.h"
#include "text/case_fold.h"
#include "text/replace_text.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

TEST(CaseFold, FoldsLettersOfTheWholeBasicPlane) {
    // Folding maps one code unit to one. Final sigma joins the ordinary sigma, and U+AB70 folds to
    // U+13A0, which for Cherokee is the capital. 'İ' stays because its full folding needs two
    // characters, and half of a surrogate pair is passed through.
    const std::pair<char16_t, char16_t> cases[] = {
        {u'A', u'a'},
        {u'a', u'a'},
        {u'Ｚ', u'ｚ'},
        {u'Σ', u'σ'},
        {u'ς', u'σ'},
        {u'Ā', u'ā'},
        {u'ẞ', u'ß'},
        {u'İ', u'İ'},
        {u'\uAB70', u'\u13A0'},
        {u'Ⅻ', u'ⅻ'},
        {u'ア', u'ア'},
        {u'1', u'1'},
        {char16_t(0xD801), char16_t(0xD801)},
    };
    for (const auto& [letter, folded] : cases)
        EXPECT_EQ(FoldCase(letter), folded) << static_cast<int>(letter);
}

TEST(ReplaceAll, OccurrencesOfTheOriginalTextOnceEach) {
    // "aaa" becomes "ba": the search goes on behind a match, so the overlapping second "aa" is not
    // found. "ab" becomes "abb" because inserted text is not searched again, which would never end
    // here. An empty search text changes nothing.
    struct Case {
        const char16_t *text, *search, *replacement;
        bool ignoreCase;
        const char16_t* result;
    } cases[] = {
        {u"aaa", u"aa", u"b", false, u"ba"},
        {u"ab", u"b", u"bb", false, u"abb"},
        {u"abc", u"", u"x", true, u"abc"},
        {u"Abc abc", u"abc", u"x", false, u"Abc x"},
        {u"Abc abc", u"abc", u"x", true, u"x x"},
        {u"ＡＢＣ", u"ａｂｃ", u"x", true, u"x"},
        {u"ＡＢＣ", u"ａｂｃ", u"x", false, u"ＡＢＣ"},
        {u"nothing", u"zz", u"x", true, u"nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement, c.ignoreCase), c.result) << toUtf8(c.text);
}

struct ReplaceTest : ::testing::Test {
    FormFixture fx;
    TzarnVNTForm& form = fx.form;
    StringGrid& grid = fx.form.StringGrid1;
    UString offered;

    ReplaceTest() {
        setRows(grid, {{u"", u"1", u"2", u"3"}, {u"1", u"Ab", u"ab", u"x"}, {u"2", u"AB", u"b", u"aB"}});
        grid.setObject(1, 1, 5);
    }
    void answer(const UString& replacement, bool ignoreCase, ModalResult result = ModalResult::OK) {
        // Captures by copy, because the arguments of answer() are gone by the time the dialog
        // opens.
        fx.platform.onReplaceDialog = [=, this](TnTextTikanForm& dialog) {
            offered = dialog.Edit1.Text();
            dialog.Edit2.setText(replacement);
            dialog.CheckBox1.setChecked(ignoreCase);
            if (result == ModalResult::OK)
                dialog.Button1Click();
            else
                dialog.Button2Click();
        };
    }
};

TEST_F(ReplaceTest, ReplacesInEverySelectedCellBehindASnapshot) {
    // Ignoring letter case is the dialog's initial setting.
    EXPECT_TRUE(form.nTextTikanForm.CheckBox1.Checked());
    grid.setSelection({1, 1, 3, 2});
    answer(u"-", true);
    form.N21Click();
    EXPECT_EQ(offered, u"Ab");
    // With case ignored, "Ab", "ab", "AB" and "aB" all match in full; "x" and "b" do not contain
    // the search text.
    EXPECT_EQ(rowsOf(grid), (TextRows{{u"", u"1", u"2", u"3"}, {u"1", u"-", u"-", u"x"}, {u"2", u"-", u"b", u"-"}}));
    EXPECT_EQ(form.UndoRect, (GridRect{1, 1, 3, 2}));
    EXPECT_EQ(grid.object(1, 1), 5);
    grid.keyDown(vk::letter('Z'), {.Ctrl = true});
    EXPECT_EQ(grid.cell(2, 2), u"b");
    EXPECT_EQ(grid.cell(1, 1), u"Ab");
}

TEST_F(ReplaceTest, UntickedMatchesLetterCaseExactly) {
    grid.setSelection({1, 1, 3, 2});
    answer(u"-", false);
    form.N21Click();
    // The offered search text is "Ab" from (1, 1), so with exact matching that cell is the only
    // one replaced.
    EXPECT_EQ(rowsOf(grid)[2], (std::vector<UString>{u"2", u"AB", u"b", u"aB"}));
    EXPECT_EQ(grid.cell(1, 1), u"-");
    EXPECT_EQ(grid.cell(2, 1), u"ab");
    EXPECT_EQ(form.nTextTikanForm.Edit2.Text(), u"-") << "the replacement is kept for the next use";
}

TEST_F(ReplaceTest, CancelLeavesGridSnapshotAndUndoRangeAlone) {
    grid.setSelection({2, 1, 2, 1});
    // A range that matches no selection in this test, so any write to it would be noticed.
    form.UndoRect = {3, 3, 3, 3};
    answer(u"-", true, ModalResult::Cancel);
    form.N21Click();
    EXPECT_EQ(offered, u"ab");
    EXPECT_EQ(grid.cell(2, 1), u"ab");
    EXPECT_EQ(form.UndoRect, (GridRect{3, 3, 3, 3}));
    // This fixture never fills the snapshot grid, so it still has its initial five rows; a
    // snapshot of the three-row table would have changed that.
    EXPECT_EQ(form.StringGrid2.RowCount(), 5) << "no snapshot was taken";
}

// A field over 1,1 and 1,2 keeps its text in 1,2 and hides "Ab" in 1,1.
TEST_F(ReplaceTest, AMergedFieldIsReplacedInOnceWhereItsTextIsKept) {
    grid.setMergedRegions({{{1, 1, 1, 2}, 1, 2}});
    grid.setSelection({1, 1, 2, 1});
    answer(u"-", true);
    form.N21Click();
    EXPECT_EQ(offered, u"AB") << "the field's text is offered";
    // The selection covers row 1 only, yet the replacement goes to (1, 2), because the selected
    // part of the field stands for the cell that keeps its text.
    EXPECT_EQ(grid.cell(1, 2), u"-");
    EXPECT_EQ(grid.cell(1, 1), u"Ab") << "the hidden text stays as read";
    EXPECT_EQ(grid.cell(2, 1), u"-");
}

} // namespace
} // namespace qv::testing
