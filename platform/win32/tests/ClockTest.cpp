// What the Win32 clock adds to the contract (platform/tests/ClockTest.cpp): it is the
// system's count since it started, the one GetTickCount gives at a coarser resolution.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32/Win32.h"

namespace orvane::platform {
namespace {

TEST(Win32Clock, CountsFromTheSystemsStart) {
    const uint32_t clock = MillisecondClock();
    const uint32_t ticks = ::GetTickCount();
    EXPECT_LT(static_cast<int32_t>(ticks - clock), 1000);
    EXPECT_LT(static_cast<int32_t>(clock - ticks), 1000);
}

}  // namespace
}  // namespace orvane::platform
