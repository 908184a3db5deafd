// The millisecond clock, on every layer: it counts milliseconds as they pass, and every
// thread reads the same clock, so that a time the think thread writes and one the host's
// thread reads compare.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/Platform.h"

namespace orvane::platform {
namespace {

// Milliseconds from `earlier` to `later` of a clock that wraps at 32 bits.
int32_t Elapsed(uint32_t earlier, uint32_t later) {
    return static_cast<int32_t>(later - earlier);
}

TEST(MillisecondClock, CountsTheMillisecondsThatPass) {
    const uint32_t before = MillisecondClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t after = MillisecondClock();
    EXPECT_GE(Elapsed(before, after), 25);
    EXPECT_LT(Elapsed(before, after), 10000);  // a loaded machine, not a clock in seconds
}

TEST(MillisecondClock, NeverGoesBack) {
    uint32_t last = MillisecondClock();
    for (int32_t read = 0; read < 100000; ++read) {
        const uint32_t now = MillisecondClock();
        ASSERT_GE(Elapsed(last, now), 0) << "read " << read;
        last = now;
    }
}

std::atomic<uint32_t> ReadOnTheThread{0};

uint32_t ReadTheClock(void*) {
    ReadOnTheThread = MillisecondClock();
    return 0;
}

TEST(MillisecondClock, IsTheSameOnEveryThread) {
    for (int32_t round = 0; round < 5; ++round) {
        const uint32_t before = MillisecondClock();
        const ThreadHandle thread = CreateThread(4096, ReadTheClock, nullptr, false, nullptr);
        ASSERT_NE(thread, 0);
        ASSERT_EQ(WaitAndCloseThread(thread), 1);
        const uint32_t after = MillisecondClock();
        EXPECT_GE(Elapsed(before, ReadOnTheThread.load()), 0) << "round " << round;
        EXPECT_GE(Elapsed(ReadOnTheThread.load(), after), 0) << "round " << round;
    }
}

}  // namespace
}  // namespace orvane::platform
