// A control model shown in two places tells both; an observer whose handle is dropped hears nothing more.
#include "app/controls.h"

#include <gtest/gtest.h>

namespace qv::testing {
namespace {

TEST(ControlObservers, TwoObserversHearAndARemovedOneDoesNot) {
    StatusBarModel status;
    int kept = 0;
    int removed = 0;
    status.observe([&] { ++kept; });
    Subscription handle = status.subscribe([&] { ++removed; });

    status.setPanel(0, u"x");
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 1);

    handle.reset();
    status.setPanel(0, u"y");
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(removed, 1);

    Subscription moved = status.subscribe([&] { ++removed; });
    Subscription target = std::move(moved);
    status.setEnabled(false);
    EXPECT_EQ(removed, 2) << "moving the handle keeps the observer";
}

} // namespace
} // namespace qv::testing
