/*
 * Runs width conversions through N8Click, where the menu entry passed in chooses the conversion
 * and the grid's selection chooses the cells. The platform's message hook is called after each
 * converted cell, so a test can look at a half-converted table from it or try to interfere. The
 * results are read back from the grid.
 */
#include "tests/support/form_fixture.h"
#include "tests/support/grid_text.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

struct ConvertTest : ::testing::Test {
    FormFixture fx;
    TzarnVNTForm& form = fx.form;
    StringGrid& grid = fx.form.StringGrid1;

    void convertOne(const MenuItemModel& entry, const UString& text) {
        grid.setCell(1, 1, text);
        grid.setSelection({1, 1, 1, 1});
        form.N8Click(entry);
    }
};

TEST_F(ConvertTest, EachEntryRunsItsOwnConversion) {
    // The voiced kana ｶﾞ is two characters and ガ is one, so a conversion can change the length of
    // a cell's text. N21 and N10 are expected to leave the full-width ＡＢ as it is.
    struct Case {
        const MenuItemModel& entry;
        const char16_t* text;
        const char16_t* result;
    } cases[] = {
        {form.N8, u"ＡＢ１ガ", u"AB1ｶﾞ"},     {form.N9, u"AB1ｶﾞ", u"ＡＢ１ガ"},    {form.N11, u"ｶﾞ1a!", u"ガ1a!"},
        {form.N12, u"ｶﾞ1a!", u"ｶﾞ１a!"},      {form.N13, u"ｶﾞ1a!", u"ｶﾞ1ａ!"},     {form.N14, u"ｶﾞ1a!", u"ｶﾞ1a！"},
        {form.N16, u"ガ１ａ！", u"ｶﾞ１ａ！"}, {form.N17, u"ガ１ａ！", u"ガ1ａ！"}, {form.N18, u"ガ１ａ！", u"ガ１a！"},
        {form.N19, u"ガ１ａ！", u"ガ１ａ!"},  {form.N21, u"ＡＢ", u"ＡＢ"},        {form.N10, u"ＡＢ", u"ＡＢ"},
    };
    for (const Case& c : cases) {
        convertOne(c.entry, c.text);
        EXPECT_EQ(grid.cell(1, 1), c.result) << toUtf8(c.entry.Caption());
    }
}

TEST_F(ConvertTest, CellsGoRowByRowBehindASnapshotThatUndoRestores) {
    setRows(grid, {{u"", u"1", u"2", u"3"}, {u"1", u"a", u"b", u"c"}, {u"2", u"d", u"e", u"f"}});
    grid.setObject(2, 2, 9);
    grid.setSelection({1, 1, 3, 2});
    form.UndoRect = {2, 2, 2, 2};
    std::vector<std::string> seen;
    fx.platform.onProcessMessages = [&] {
        std::string converted;
        // A first character above 0xFF counts as converted: a is 0x61, ａ is 0xFF41. Cells are read
        // rows first, so Zhhhhh means that only column 1, row 1 is done.
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                converted += grid.cell(c, r).front() > 0xFF ? "Z" : "h";
        seen.push_back(converted);
    };
    form.N8Click(form.N13);
    EXPECT_EQ(seen, (std::vector<std::string>{"Zhhhhh", "ZZhhhh", "ZZZhhh", "ZZZZhh", "ZZZZZh", "ZZZZZZ"}));
    EXPECT_EQ(form.UndoRect, (GridRect{2, 2, 2, 2})) << "a conversion leaves the undo range alone";
    grid.keyDown(vk::letter('Z'), {.Ctrl = true});
    EXPECT_EQ(rowsOf(grid), (TextRows{{u"", u"1", u"2", u"3"}, {u"1", u"a", u"b", u"c"}, {u"2", u"d", u"e", u"f"}}));
    EXPECT_EQ(grid.object(2, 2), 9);
}

TEST_F(ConvertTest, AMergedFieldIsConvertedOnceWhereItsTextIsKept) {
    setRows(grid, {{u"", u"1", u"2", u"3"}, {u"1", u"a", u"b", u"c"}, {u"2", u"d", u"e", u"f"}});
    // The field covers columns 1 to 2 and rows 1 to 2 and keeps its text at column 2, row 2.
    // Selecting its top-left cell therefore turns e into ｅ and leaves a, b and d alone.
    grid.setMergedRegions({{{1, 1, 2, 2}, 2, 2}});
    grid.setSelection({1, 1, 1, 1});
    form.N8Click(form.N13);
    EXPECT_EQ(rowsOf(grid), (TextRows{{u"", u"1", u"2", u"3"}, {u"1", u"a", u"b", u"c"}, {u"2", u"d", u"ｅ", u"f"}}));
}

TEST_F(ConvertTest, NothingElseChangesTheGridWhileAConversionRuns) {
    setRows(grid, {{u"", u"1", u"2"}, {u"1", u"a", u"b"}});
    grid.setSelection({1, 1, 2, 1});
    fx.platform.clipboard = u"pasted";
    fx.platform.onProcessMessages = [&] {
        grid.keyUp(vk::Delete, {});
        grid.keyDown(vk::letter('V'), {.Ctrl = true});
        grid.keyPress(u'x', {});
        form.N8Click(form.N8);
        form.dispatch([&] { form.N3Click(); });
    };
    form.N8Click(form.N13);
    EXPECT_EQ(rowsOf(grid)[1], (std::vector<UString>{u"1", u"ａ", u"ｂ"}));
    // One call for each of the two cells: the nested N8Click added no loop of its own.
    EXPECT_EQ(fx.platform.processedEvents, 2);
    EXPECT_FALSE(form.Busy());
}

} // namespace
} // namespace qv::testing
