/*
 * Expects a 120 ms sleep to advance the tick count by 100 to 4999; unsigned subtraction tolerates
 * a counter wrap.
 */
#include "platform/win/win32_desktop.h"

#include <gtest/gtest.h>

namespace qv::platform::win {
namespace {

TEST(Win32Desktop, TickCountCountsMillisecondsAcrossASleep) {
    const std::uint32_t before = tickCount();
    sleepMilliseconds(120);
    const std::uint32_t elapsed = tickCount() - before;
    EXPECT_GE(elapsed, 100u);
    EXPECT_LT(elapsed, 5000u);
}

} // namespace
} // namespace qv::platform::win
