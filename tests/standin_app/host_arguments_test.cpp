// The stand-in host's command line.
#include "standin/app/host_arguments.h"

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

// Checks parseHostArguments, which turns the argument list into an optional drawing, screenshot
// path and pick window, or throws HostUsageError. Options and the drawing may come in any order,
// and an empty list is accepted.
TEST(HostArguments, DrawingPickWindowAndScreenshot) {
    // The four values after --pick-window are read as numbers, so -1.5 is not mistaken for an
    // option and 4e1 gives 40.
    const auto args =
        parseHostArguments({"--pick-window", "-1.5", "2", "30", "4e1", "a.dxf", "--screenshot", "out.png"});
    EXPECT_EQ(args.drawing, "a.dxf");
    EXPECT_EQ(args.screenshot, "out.png");
    ASSERT_TRUE(args.pickWindow);
    EXPECT_DOUBLE_EQ(args.pickWindow->from.x, -1.5);
    EXPECT_DOUBLE_EQ(args.pickWindow->from.y, 2);
    EXPECT_DOUBLE_EQ(args.pickWindow->to.x, 30);
    EXPECT_DOUBLE_EQ(args.pickWindow->to.y, 40);
    EXPECT_FALSE(parseHostArguments({}).drawing);
}

TEST(HostArguments, RefusesWhatItCannotUse) {
    // In order: too few numbers, a word, a number that is not finite, a screenshot without a
    // drawing, an option without its value, two drawings, and an unknown option.
    const std::vector<std::vector<std::string>> refused = {
        {"a.dxf", "--pick-window", "1", "2", "3"},
        {"a.dxf", "--pick-window", "1", "2", "3", "x"},
        {"a.dxf", "--pick-window", "1", "2", "3", "nan"},
        {"--screenshot", "out.png"},
        {"a.dxf", "--screenshot"},
        {"a.dxf", "b.dxf"},
        {"a.dxf", "--zoom"},
    };
    for (const auto& args : refused)
        EXPECT_THROW(parseHostArguments(args), HostUsageError) << args.back();
}

} // namespace
} // namespace qv::standin
