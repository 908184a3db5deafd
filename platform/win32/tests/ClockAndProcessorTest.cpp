// The multimedia clock and the processor query.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32/Win32.h"

namespace orvane::platform {
namespace {

// Both count milliseconds since the system started; they differ only by resolution.
TEST(ClockWin32Test, CountsMillisecondsSinceTheSystemStarted) {
    const uint32_t before = MillisecondClock();
    const uint32_t ticks = ::GetTickCount();
    ::Sleep(30);
    const uint32_t after = MillisecondClock();
    EXPECT_LT(static_cast<int32_t>(ticks - before), 1000);
    EXPECT_LT(static_cast<int32_t>(before - ticks), 1000);
    EXPECT_GE(after - before, 20u);
    EXPECT_LT(after - before, 10000u);
}

// Every x86 processor that runs Windows today has MMX.
TEST(ProcessorWin32Test, ReportsMmx) {
    EXPECT_TRUE(ProcessorHasMmx());
}

}  // namespace
}  // namespace orvane::platform
