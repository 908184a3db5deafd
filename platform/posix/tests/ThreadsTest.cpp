// What the POSIX thread layer adds to the contract (platform/tests/ThreadsTest.cpp): the
// identifier is the thread's kernel id, and below-normal priority is a nice value raised by
// one.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/Platform.h"

namespace orvane::platform {
namespace {

constexpr int32_t NICEST = 19;

// What a thread body saw of itself.
std::atomic<int32_t> SeenKernelId{0};
std::atomic<int32_t> SeenNice{-100};

uint32_t NoteItself(void*) {
    SeenKernelId = static_cast<int32_t>(gettid());
    errno = 0;
    SeenNice = getpriority(PRIO_PROCESS, 0);
    return 0;
}

TEST(PosixThreads, TheIdentifierIsTheThreadsKernelId) {
    SeenKernelId = 0;
    uint32_t threadId = 0;
    const ThreadHandle thread = CreateThread(4096, NoteItself, nullptr, false, &threadId);
    ASSERT_NE(thread, 0);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
    EXPECT_EQ(static_cast<int32_t>(threadId), SeenKernelId.load());
}

TEST(PosixThreads, PriorityBecomesOneStepBelowTheCreators) {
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

}  // namespace
}  // namespace orvane::platform
