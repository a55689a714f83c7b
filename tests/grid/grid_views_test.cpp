// Two views of one grid (the main window and another window showing the same table) are both told of every
// change; a view that is gone is told nothing.
#include "grid/string_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qv::testing {
namespace {

TEST(GridViews, EveryViewHearsUntilItsHandleIsDropped) {
    StringGrid grid;
    int first = 0;
    int second = 0;
    Subscription firstView = grid.subscribe([&] { ++first; });
    std::optional<Subscription> secondView = grid.subscribe([&] { ++second; });

    grid.setCell(1, 1, u"a");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "the second view must not replace the first";

    secondView.reset();
    grid.setCell(1, 1, u"b");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    firstView.reset();
    grid.setCell(1, 1, u"c");
    EXPECT_EQ(first, 2);
}

TEST(GridViews, AViewClosedByAnotherDuringTheSameChangeIsNotCalled) {
    StringGrid grid;
    int closedCalls = 0;
    Subscription closed;
    Subscription closer = grid.subscribe([&] { closed.reset(); });
    closed = grid.subscribe([&] { ++closedCalls; });
    grid.setCell(1, 1, u"a");
    EXPECT_EQ(closedCalls, 0);
}

TEST(GridViews, AHandleThatOutlivesItsGridIsHarmless) {
    Subscription handle;
    {
        auto grid = std::make_unique<StringGrid>();
        handle = grid->subscribe([] {});
    }
    handle.reset();
    SUCCEED();
}

} // namespace
} // namespace qv::testing
