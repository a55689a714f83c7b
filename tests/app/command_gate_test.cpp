// While a conversion loops, the window still takes input: the commands it binds must not run, whatever they are.
#include "tests/support/form_fixture.h"
#include "tests/support/grid_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qv::testing {
namespace {

struct CommandGateTest : ::testing::Test {
    FormFixture fx;
    // These refer into fx, so fx has to stay declared before them.
    TzarnVNTForm& form = fx.form;
    StringGrid& grid = fx.form.StringGrid1;

    CommandGateTest() {
        setRows(grid, {{u"", u"1", u"2"}, {u"1", u"a", u"b"}, {u"2", u"c", u"d"}});
        // Only row 1 is selected, so row 2 keeps c and d through each conversion and shows a
        // change made by a nested command.
        grid.setSelection({1, 1, 2, 1});
        fx.platform.clipboard = u"pasted";
        fx.platform.onReplaceDialog = [](TnTextTikanForm& dialog) { dialog.setModalResult(ModalResult::OK); };
    }

    // Runs a conversion of the first row and calls what is given once from inside its loop.
    void duringConversion(const std::function<void()>& nested) {
        // The loop lets messages through once per converted cell; std::exchange lowers the flag
        // before nested runs, so nested runs once, even if it lets messages through itself.
        bool first = true;
        fx.platform.onProcessMessages = [&] {
            if (std::exchange(first, false))
                nested();
        };
        form.N8Click(form.N13);
    }
};

TEST_F(CommandGateTest, EveryBoundCommandIsRefusedWhileALongOneRuns) {
    // The handler that sets this has no check of its own, so only a refusal in dispatch itself can
    // keep it false.
    bool unlisted = false;
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"N1", [&] { form.N1Click(); }},
        {"N2", [&] { form.N2Click(); }},
        {"N3", [&] { form.N3Click(); }},
        {"UNDO1", [&] { form.UNDO1Click(); }},
        {"N21", [&] { form.N21Click(); }},
        {"SpeedButton1", [&] { form.SpeedButton1Click(); }},
        {"UpDown1", [&] { form.UpDown1.stepBy(1); }},
        {"UpDown2", [&] { form.UpDown2.stepBy(1); }},
        {"a handler that knows nothing of the gate", [&] { unlisted = true; }},
    };
    for (const auto& [name, command] : commands) {
        // Each command gets a conversion of its own, since the hook calls nested only once.
        duringConversion([&] { form.dispatch(command); });
        EXPECT_EQ(rowsOf(grid)[2], (std::vector<UString>{u"2", u"c", u"d"})) << name;
        EXPECT_EQ(grid.FixedRows(), 1) << name;
        EXPECT_EQ(grid.FixedCols(), 1) << name;
        EXPECT_EQ(form.UpDown1.Position(), 0) << name;
        EXPECT_TRUE(form.Memo1.Lines().empty()) << name;
        EXPECT_EQ(fx.platform.replaceDialogShown, 0) << name;
        EXPECT_EQ(fx.platform.clipboard, u"pasted") << name;
    }
    EXPECT_FALSE(unlisted);
}

// dispatchInput runs its callback even during a conversion, so the refusal has to come from behind
// it, where cells are changed: Down moves the cursor from row 1 to row 2, while releasing Delete
// does nothing.
TEST_F(CommandGateTest, InputStillArrivesButCannotChangeCells) {
    bool ran = false;
    duringConversion([&] {
        form.dispatchInput([&] { ran = true; });
        form.dispatchInput([&] { form.CheckBox2.setChecked(true); });
        form.dispatchInput([&] { grid.keyDown(vk::Down, {}); });
        form.dispatchInput([&] { grid.keyUp(vk::Delete, {}); });
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(form.CheckBox2.Checked());
    EXPECT_EQ(grid.Row(), 2) << "moving the cursor changes no data";
    EXPECT_EQ(rowsOf(grid)[2], (std::vector<UString>{u"2", u"c", u"d"}));
    EXPECT_TRUE(form.Memo1.Lines().empty()) << "Delete neither logs nor clears";
}

// The conversion only has to end here. A later dispatch then runs its command, and one that throws
// gives its message to the platform's errors instead of letting the exception out, with Busy false
// afterwards.
TEST_F(CommandGateTest, AfterTheLongCommandEverythingRunsAgainAndFailuresAreReported) {
    duringConversion([] {});
    bool ran = false;
    form.dispatch([&] { ran = true; });
    EXPECT_TRUE(ran);
    form.dispatch([] { throw std::runtime_error("broken"); });
    EXPECT_EQ(fx.platform.errors, (std::vector<UString>{u"broken"}));
    EXPECT_FALSE(form.Busy());
}

} // namespace
} // namespace qv::testing
