// The thread calls of Platform.h, on every layer: bodies get their parameter, suspended
// threads wait for ResumeThread, handle 0 is refused, handles go back however they are
// released (by their creator or by their own thread), creation fails cleanly when nothing
// is left and works again afterwards, and a small stack request still holds the searches.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/Platform.h"

namespace orvane::platform {
namespace {

constexpr auto WAIT_BOUND = std::chrono::seconds(10);

std::atomic<int32_t> RunCount{0};

// Waits, bounded, until `done` holds.
template <typename Condition>
bool WaitUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + WAIT_BOUND;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

uint32_t CountAndEcho(void* parameter) {
    RunCount.fetch_add(1);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parameter));
}

std::atomic<uintptr_t> SeenParameter{0};

uint32_t NoteParameter(void* parameter) {
    SeenParameter = reinterpret_cast<uintptr_t>(parameter);
    return 0;
}

TEST(Threads, BodyGetsItsParameter) {
    SeenParameter = 0;
    const ThreadHandle thread = CreateThread(
        4096, NoteParameter, reinterpret_cast<void*>(uintptr_t{0x1234}), false, nullptr);
    ASSERT_NE(thread, 0);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
    EXPECT_EQ(SeenParameter.load(), uintptr_t{0x1234});
}

TEST(Threads, SuspendedThreadRunsOnlyAfterResume) {
    RunCount = 0;
    const ThreadHandle thread = CreateThread(4096, CountAndEcho, nullptr, true, nullptr);
    ASSERT_NE(thread, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(RunCount.load(), 0);
    ResumeThread(thread);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
    EXPECT_EQ(RunCount.load(), 1);
}

TEST(Threads, HandleZeroIsRefused) {
    EXPECT_EQ(SetThreadPriorityBelowNormal(0), 0);
    EXPECT_EQ(CloseThreadHandle(0), 0);
    EXPECT_EQ(WaitAndCloseThread(0), 0);
    ResumeThread(0);
}

// Whatever a layer keeps per thread goes back once both the handle and the thread have let
// it go, whichever lets go first, so creation never runs dry.
TEST(Threads, ThousandsOfThreadsComeAndGo) {
    RunCount = 0;
    constexpr int32_t CYCLES = 2000;
    for (int32_t cycle = 0; cycle < CYCLES; ++cycle) {
        const bool suspended = cycle % 4 < 2;
        const ThreadHandle thread = CreateThread(4096, CountAndEcho, nullptr, suspended, nullptr);
        ASSERT_NE(thread, 0) << "cycle " << cycle;
        if (suspended) ResumeThread(thread);
        if (cycle % 2 == 0) {
            ASSERT_EQ(WaitAndCloseThread(thread), 1);
        } else {
            ASSERT_EQ(CloseThreadHandle(thread), 1);  // the thread may still be running
        }
    }
    EXPECT_TRUE(WaitUntil([] { return RunCount.load() == CYCLES; })) << RunCount.load();
}

// Threads held at their start keep what they hold; when nothing is left creation fails
// cleanly, and works again once they have run.
TEST(Threads, CreationFailsCleanlyWhileEveryThreadIsHeld) {
    constexpr int32_t MOST = 64;
    ThreadHandle held[MOST] = {};
    int32_t count = 0;
    while (count < MOST) {
        const ThreadHandle thread = CreateThread(4096, CountAndEcho, nullptr, true, nullptr);
        if (thread == 0) break;
        held[count++] = thread;
    }
    EXPECT_GE(count, 2);  // a think and a box thread at the least
    EXPECT_LT(count, MOST);
    for (int32_t index = 0; index < count; ++index) {
        ResumeThread(held[index]);
        EXPECT_EQ(WaitAndCloseThread(held[index]), 1);
    }
    const ThreadHandle again = CreateThread(4096, CountAndEcho, nullptr, false, nullptr);
    ASSERT_NE(again, 0);
    EXPECT_EQ(WaitAndCloseThread(again), 1);
}

// A thread handed its own handle releases it, as the think and box threads do when they
// end by themselves; waiting for itself is refused and still releases it.
std::atomic<ThreadHandle> HandedHandle{0};
std::atomic<int32_t> OwnResult{-1};
std::atomic<bool> OwnWait{false};

uint32_t ReleaseOwnHandle(void*) {
    const ThreadHandle own = HandedHandle.load();
    OwnResult = OwnWait.load() ? WaitAndCloseThread(own) : CloseThreadHandle(own);
    return 0;
}

struct OwnRelease {
    const char* name;
    bool wait;
    int32_t result;
};

class OwnHandleTest : public ::testing::TestWithParam<OwnRelease> {};

TEST_P(OwnHandleTest, ThreadReleasesItsOwnHandle) {
    // More rounds than a layer keeps threads: one kept by mistake would run it dry.
    constexpr int32_t ROUNDS = 40;
    for (int32_t round = 0; round < ROUNDS; ++round) {
        OwnResult = -1;
        OwnWait = GetParam().wait;
        const ThreadHandle thread = CreateThread(4096, ReleaseOwnHandle, nullptr, true, nullptr);
        ASSERT_NE(thread, 0) << "round " << round;
        HandedHandle = thread;
        ResumeThread(thread);
        ASSERT_TRUE(WaitUntil([] { return OwnResult.load() != -1; }));
        EXPECT_EQ(OwnResult.load(), GetParam().result);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, OwnHandleTest,
                         ::testing::Values(OwnRelease{"Close", false, 1},
                                           OwnRelease{"WaitForItself", true, 0}),
                         [](const ::testing::TestParamInfo<OwnRelease>& way) {
                             return std::string(way.param.name);
                         });

// The searches recurse deeply. A thread that asks for 4096 bytes still gets room for
// this many frames of over 1 KiB each: a few megabytes where stacks are mapped whole at
// creation (Linux); half a megabyte on Windows, whose test program is linked with a small
// stack reserve, as some host programs are (Wine gives every thread at least 1 MiB), and in
// the browser, whose threads' stacks are carved from the module's memory (1 MiB each).
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
constexpr int32_t DEEP_FRAMES = 512;
#else
constexpr int32_t DEEP_FRAMES = 2048;
#endif

__attribute__((noinline)) uint32_t Recurse(int32_t depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == 0) return static_cast<uint8_t>(frame[0]);
    return Recurse(depth - 1) + static_cast<uint8_t>(frame[0]) % 2;
}

std::atomic<uint32_t> RecursionResult{0};

uint32_t RecurseDeeply(void* depth) {
    RecursionResult = Recurse(static_cast<int32_t>(reinterpret_cast<uintptr_t>(depth)));
    return 0;
}

TEST(Threads, SmallStackRequestStillHoldsDeepRecursion) {
    RecursionResult = 0;
    const ThreadHandle thread = CreateThread(
        4096, RecurseDeeply, reinterpret_cast<void*>(uintptr_t{DEEP_FRAMES}), false, nullptr);
    ASSERT_NE(thread, 0);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
    EXPECT_EQ(RecursionResult.load(), static_cast<uint32_t>(DEEP_FRAMES / 2));
}

}  // namespace
}  // namespace orvane::platform
