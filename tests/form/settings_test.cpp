/*
 * Checks how the main form restores its settings from the ini values, writes them back when it is
 * asked to close, and limits the fixed row and column counts. Stored text goes into the fixture's
 * ini map first and FormCreate then applies it to the window and controls. FormCloseQuery takes
 * the opposite path and flushes the map. The round-trip tests join the two by handing one form's
 * stored values to a second form, so both sides must agree on key names and number format.
 */
#include "tests/support/form_fixture.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

const UString kSection = u"AcadVNT";

// Builds a window over the given stored settings.
struct StoredSettings : FormFixture {
    // The values must be in the map before FormCreate runs, because that call is what carries them
    // into the window and the controls.
    explicit StoredSettings(std::map<UString, UString> stored) {
        for (auto& [key, value] : stored)
            ini.values[{kSection, key}] = value;
        form.FormCreate();
    }
};

TEST(Settings, FirstStartIsCentredWithDefaults) {
    FormFixture fx;
    // With nothing stored, the window sits in the middle of a 1920 by 1080 screen.
    EXPECT_EQ(fx.form.Window.Left(), (1920 - TzarnVNTForm::kWidth) / 2);
    EXPECT_EQ(fx.form.Window.Top(), (1080 - TzarnVNTForm::kHeight) / 2);
    EXPECT_FALSE(fx.form.CheckBox2.Checked());
    EXPECT_FALSE(fx.form.CheckBox3.Checked());
    EXPECT_FALSE(fx.form.CheckBox4.Checked());
    EXPECT_EQ(fx.form.Edit1.Text(), u"0.1");
    EXPECT_TRUE(fx.form.Memo1.Lines().empty());
    EXPECT_EQ(fx.form.startCol, -1);
    EXPECT_EQ(fx.form.startRow, -1);
}

TEST(Settings, PositionIsPulledBackOnScreenButNegativeValuesStay) {
    struct Case {
        const char16_t* left;
        const char16_t* top;
        int expectedLeft;
        int expectedTop;
    } cases[] = {
        {u"5000", u"5000", 1920 - TzarnVNTForm::kWidth, 1080 - TzarnVNTForm::kHeight},
        {u"-30", u"-20", -30, -20},
        {u"100", u"junk", 100, (1080 - TzarnVNTForm::kHeight) / 2},
    };
    // A stored 5000 is cut back until the window's right or bottom edge meets the screen's edge,
    // while -30 and -20 pass unchanged. Each coordinate is judged alone: with Left 100 and Top
    // "junk", Left is honoured and only Top falls back to the centred default.
    for (const Case& c : cases) {
        StoredSettings fx({{u"Left", c.left}, {u"Top", c.top}});
        EXPECT_EQ(fx.form.Window.Left(), c.expectedLeft) << toUtf8(c.left);
        EXPECT_EQ(fx.form.Window.Top(), c.expectedTop) << toUtf8(c.top);
    }
}

TEST(Settings, BothEnterDirectionsStoredLeavesOnlyDown) {
    // The stored 5 shows that a number other than 1 also counts as checked. As chk2 and chk3 are
    // then both set, chk2 is the one that gives way.
    StoredSettings fx({{u"chk2", u"1"}, {u"chk3", u"5"}, {u"chk4", u"0"}});
    EXPECT_FALSE(fx.form.CheckBox2.Checked());
    EXPECT_TRUE(fx.form.CheckBox3.Checked());
    EXPECT_FALSE(fx.form.CheckBox4.Checked());
}

TEST(Settings, EnterDirectionsExcludeEachOther) {
    FormFixture fx;
    fx.form.CheckBox3.setChecked(true);
    fx.form.CheckBox2.setChecked(true);
    EXPECT_FALSE(fx.form.CheckBox3.Checked());
    fx.form.CheckBox2.setChecked(false);
    EXPECT_FALSE(fx.form.CheckBox3.Checked()) << "unchecking one never checks the other";
}

TEST(Settings, WrittenAtCloseAndReadBack) {
    FormFixture fx;
    fx.form.Window.setBounds(12, 34, TzarnVNTForm::kWidth, TzarnVNTForm::kHeight);
    fx.form.CheckBox2.setChecked(true);
    fx.form.CheckBox4.setChecked(true);
    fx.form.Edit1.setText(u"abc");
    // Starting from false proves that FormCloseQuery itself gives permission to close.
    bool canClose = false;
    fx.form.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(fx.ini.flushes, 1);
    EXPECT_EQ(fx.ini.values[std::pair(kSection, UString(u"chk2"))], u"1");
    EXPECT_EQ(fx.ini.values[std::pair(kSection, UString(u"chk3"))], u"0");

    FormFixture again;
    // The second form gets the first one's stored values, as it would at the next start, and must
    // read them in FormCreate.
    again.ini.values = fx.ini.values;
    again.form.FormCreate();
    EXPECT_EQ(again.form.Window.Left(), 12);
    EXPECT_EQ(again.form.Window.Top(), 34);
    EXPECT_TRUE(again.form.CheckBox2.Checked());
    EXPECT_TRUE(again.form.CheckBox4.Checked());
    EXPECT_EQ(again.form.Edit1.Text(), u"abc");
}

TEST(Settings, SizeAndMaximisedStateAreKeptAndUnusableSizesIgnored) {
    FormFixture fx;
    fx.form.Window.setBounds(12, 34, 900, 500);
    // Maximising comes after the bounds are set, and the stored size must still be 900 by 500, so
    // that the window has a normal size to return to.
    fx.form.Window.setMaximized(true);
    bool canClose = false;
    fx.form.FormCloseQuery(canClose);
    EXPECT_EQ(fx.ini.values[std::pair(kSection, UString(u"Width"))], u"900");
    EXPECT_EQ(fx.ini.values[std::pair(kSection, UString(u"Height"))], u"500");
    EXPECT_EQ(fx.ini.values[std::pair(kSection, UString(u"Maximized"))], u"1");

    FormFixture again;
    again.ini.values = fx.ini.values;
    again.form.FormCreate();
    EXPECT_EQ(again.form.Window.Width(), 900);
    EXPECT_EQ(again.form.Window.Height(), 500);
    EXPECT_TRUE(again.form.Window.Maximized());

    const struct {
        const char16_t* width;
        int expectedHeight;
    } cases[] = {
        {u"0", TzarnVNTForm::kHeight}, {u"-5", TzarnVNTForm::kHeight}, {u"199", TzarnVNTForm::kHeight}, {u"junk", 500}};
    // A width that is a number but too small, such as 199, discards the stored height of 500 as
    // well. A width that is no number is replaced alone, and the height of 500 survives.
    for (const auto& c : cases) {
        StoredSettings stored({{u"Width", c.width}, {u"Height", u"500"}});
        EXPECT_EQ(stored.form.Window.Width(), TzarnVNTForm::kWidth) << toUtf8(c.width);
        EXPECT_EQ(stored.form.Window.Height(), c.expectedHeight) << toUtf8(c.width);
        EXPECT_FALSE(stored.form.Window.Maximized());
    }
}

TEST(Settings, AFileThatCannotBeWrittenIsReportedAndClosingGoesOn) {
    FormFixture fx;
    // The failed flush must lead to one message and still leave canClose true, or an unwritable
    // file would keep the user from closing the program.
    fx.ini.failFlush = true;
    bool canClose = false;
    fx.form.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    ASSERT_EQ(fx.platform.messages.size(), 1u);
}

TEST(FixedCounts, UpDownsChangeFixedRowsAndColumnsOnlyWhenTheyFit) {
    FormFixture fx;
    StringGrid& grid = fx.form.StringGrid1;
    // The fixed count is the up-down position plus one, and a position is accepted only while it
    // is less than the row count minus one. With three rows, position 1 passes and gives two fixed
    // rows. Position 2 is refused, yet the control keeps showing 2, so position and grid can
    // differ.
    grid.setRowCount(3);
    fx.form.UpDown1.stepBy(1);
    EXPECT_EQ(grid.FixedRows(), 2);
    fx.form.UpDown1.stepBy(1);
    EXPECT_EQ(fx.form.UpDown1.Position(), 2);
    EXPECT_EQ(grid.FixedRows(), 2) << "2 is not less than 3 - 1";
    fx.form.UpDown2.stepBy(1);
    EXPECT_EQ(grid.FixedCols(), 2);
    fx.form.UpDown2.stepBy(-1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(fx.form.Edit3.Text(), u"0");
}

} // namespace
} // namespace qv::testing
