// The POSIX thread layer: handles from a static pool of control blocks, suspended starts,
// below-normal priority as a raised nice value, and handles released exactly once.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/Platform.h"

namespace orvane::platform {
namespace {

constexpr auto WAIT_BOUND = std::chrono::seconds(10);
constexpr int32_t NICEST = 19;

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

// What a thread body saw of itself.
std::atomic<int32_t> SeenParameter{0};
std::atomic<int32_t> SeenKernelId{0};
std::atomic<int32_t> SeenNice{-100};

uint32_t NoteItself(void* parameter) {
    SeenParameter = static_cast<int32_t>(reinterpret_cast<uintptr_t>(parameter));
    SeenKernelId = static_cast<int32_t>(gettid());
    errno = 0;
    SeenNice = getpriority(PRIO_PROCESS, 0);
    return 0;
}

TEST(PosixThreadsTest, BodyGetsItsParameterAndTheIdentifierIsTheThreads) {
    SeenParameter = 0;
    uint32_t threadId = 0;
    const ThreadHandle thread = CreateThread(
        4096, NoteItself, reinterpret_cast<void*>(uintptr_t{0x1234}), false, &threadId);
    ASSERT_NE(thread, 0);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
    EXPECT_EQ(SeenParameter.load(), 0x1234);
    EXPECT_EQ(static_cast<int32_t>(threadId), SeenKernelId.load());
}

TEST(PosixThreadsTest, SuspendedThreadRunsOnlyAfterResume) {
    RunCount = 0;
    const ThreadHandle thread = CreateThread(4096, CountAndEcho, nullptr, true, nullptr);
    ASSERT_NE(thread, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(RunCount.load(), 0);
    ResumeThread(thread);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
    EXPECT_EQ(RunCount.load(), 1);
}

TEST(PosixThreadsTest, PriorityBecomesOneStepBelowTheCreators) {
    errno = 0;
    const int creatorNice = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    SeenNice = -100;
    const ThreadHandle thread = CreateThread(4096, NoteItself, nullptr, true, nullptr);
    ASSERT_NE(thread, 0);
    EXPECT_NE(SetThreadPriorityBelowNormal(thread), 0);
    ResumeThread(thread);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
    EXPECT_EQ(SeenNice.load(), std::min(creatorNice + 1, NICEST));
    // The creator itself keeps its own.
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), creatorNice);
}

TEST(PosixThreadsTest, HandleZeroIsRefused) {
    EXPECT_EQ(SetThreadPriorityBelowNormal(0), 0);
    EXPECT_EQ(CloseThreadHandle(0), 0);
    EXPECT_EQ(WaitAndCloseThread(0), 0);
    ResumeThread(0);
}

// Every control block goes back to the pool once both the handle and the thread have let
// it go, whichever lets go first, so creation never runs dry.
TEST(PosixThreadsTest, ThousandsOfThreadsComeAndGo) {
    RunCount = 0;
    constexpr int32_t CYCLES = 2000;
    for (int32_t cycle = 0; cycle < CYCLES; ++cycle) {
        const ThreadHandle thread = CreateThread(4096, CountAndEcho, nullptr, true, nullptr);
        ASSERT_NE(thread, 0) << "cycle " << cycle;
        ResumeThread(thread);
        if (cycle % 2 == 0) {
            ASSERT_EQ(WaitAndCloseThread(thread), 1);
        } else {
            ASSERT_EQ(CloseThreadHandle(thread), 1);  // the thread may still be running
        }
    }
    EXPECT_TRUE(WaitUntil([] { return RunCount.load() == CYCLES; })) << RunCount.load();
}

// Threads held at their start gate keep their blocks; when none is free creation fails
// cleanly, and works again once they have run.
TEST(PosixThreadsTest, CreationFailsCleanlyWhileEveryControlBlockIsHeld) {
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
std::atomic<ThreadHandle> OwnHandle{0};
std::atomic<int32_t> OwnResult{-1};
std::atomic<bool> OwnWait{false};

uint32_t ReleaseOwnHandle(void*) {
    const ThreadHandle own = OwnHandle.load();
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
    // More rounds than the pool has blocks: a block kept by mistake would run it dry.
    constexpr int32_t ROUNDS = 40;
    for (int32_t round = 0; round < ROUNDS; ++round) {
        OwnResult = -1;
        OwnWait = GetParam().wait;
        const ThreadHandle thread = CreateThread(4096, ReleaseOwnHandle, nullptr, true, nullptr);
        ASSERT_NE(thread, 0) << "round " << round;
        OwnHandle = thread;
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

// The searches recurse deeply, and Linux thread stacks do not grow: a thread that asks
// for 4096 bytes still gets room for a few megabytes of frames.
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

TEST(PosixThreadsTest, SmallStackRequestStillHoldsDeepRecursion) {
    constexpr int32_t DEPTH = 2048;  // 2048 frames of over 1 KiB each
    RecursionResult = 0;
    const ThreadHandle thread = CreateThread(
        4096, RecurseDeeply, reinterpret_cast<void*>(uintptr_t{DEPTH}), false, nullptr);
    ASSERT_NE(thread, 0);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
    EXPECT_EQ(RecursionResult.load(), static_cast<uint32_t>(DEPTH / 2));
}

}  // namespace

// The layer's module entry calls the host layer's ModuleEntry; this test links the layer
// alone, so it supplies one.
int32_t ModuleEntry(ModuleHandle /*instance*/, uint32_t /*reason*/, void* /*reserved*/) {
    return 1;
}

}  // namespace orvane::platform
