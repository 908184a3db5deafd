// The Win32 thread layer: bodies with the C calling convention started through Windows'
// stdcall entry, suspended starts, priorities, and handles released exactly once.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "platform/win32/Win32.h"

namespace orvane::platform {
namespace {

constexpr DWORD WAIT_BOUND_MS = 10000;

std::atomic<int32_t> RunCount{0};

uint32_t CountAndEcho(void* parameter) {
    RunCount.fetch_add(1);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parameter));
}

DWORD ExitCodeAfterEnd(ThreadHandle thread) {
    EXPECT_EQ(::WaitForSingleObject(win32::AsHandle(thread), WAIT_BOUND_MS), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(::GetExitCodeThread(win32::AsHandle(thread), &code));
    return code;
}

TEST(ThreadsWin32Test, BodyGetsItsParameterAndItsResultIsTheExitCode) {
    uint32_t threadId = 0;
    const ThreadHandle thread = CreateThread(
        4096, CountAndEcho, reinterpret_cast<void*>(uintptr_t{0x1234}), false, &threadId);
    ASSERT_NE(thread, 0);
    EXPECT_EQ(threadId, ::GetThreadId(win32::AsHandle(thread)));
    EXPECT_EQ(ExitCodeAfterEnd(thread), 0x1234u);
    EXPECT_EQ(CloseThreadHandle(thread), 1);
}

TEST(ThreadsWin32Test, SuspendedThreadRunsOnlyAfterResume) {
    RunCount = 0;
    const ThreadHandle thread = CreateThread(4096, CountAndEcho, nullptr, true, nullptr);
    ASSERT_NE(thread, 0);
    EXPECT_EQ(::WaitForSingleObject(win32::AsHandle(thread), 50), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(RunCount.load(), 0);
    ResumeThread(thread);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
    EXPECT_EQ(RunCount.load(), 1);
}

TEST(ThreadsWin32Test, PriorityBecomesBelowNormal) {
    const ThreadHandle thread = CreateThread(4096, CountAndEcho, nullptr, true, nullptr);
    ASSERT_NE(thread, 0);
    EXPECT_NE(SetThreadPriorityBelowNormal(thread), 0);
    EXPECT_EQ(::GetThreadPriority(win32::AsHandle(thread)), THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(thread);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
}

TEST(ThreadsWin32Test, HandleZeroIsRefused) {
    EXPECT_EQ(SetThreadPriorityBelowNormal(0), 0);
    EXPECT_EQ(CloseThreadHandle(0), 0);
    EXPECT_EQ(WaitAndCloseThread(0), 0);
}

// Each start record goes back to the pool once its thread has read it, so creation never
// runs dry however many threads come and go.
TEST(ThreadsWin32Test, ThousandsOfThreadsComeAndGo) {
    RunCount = 0;
    constexpr int32_t CYCLES = 3000;
    for (int32_t cycle = 0; cycle < CYCLES; ++cycle) {
        const ThreadHandle thread = CreateThread(4096, CountAndEcho, nullptr, false, nullptr);
        ASSERT_NE(thread, 0) << "cycle " << cycle;
        if (cycle % 2 == 0) {
            ASSERT_EQ(WaitAndCloseThread(thread), 1);
        } else {
            ASSERT_EQ(CloseThreadHandle(thread), 1);  // the thread may still be running
        }
    }
    // The closed-early threads end on their own; wait until all have counted.
    for (int32_t wait = 0; wait < 1000 && RunCount.load() < CYCLES; ++wait)
        ::Sleep(5);
    EXPECT_EQ(RunCount.load(), CYCLES);
}

// Threads that have not started yet hold their start records; when none is free creation
// fails cleanly, and works again once they have run.
TEST(ThreadsWin32Test, CreationFailsCleanlyWhileEveryStartRecordIsHeld) {
    ThreadHandle held[64] = {};
    int32_t count = 0;
    while (count < 64) {
        const ThreadHandle thread = CreateThread(4096, CountAndEcho, nullptr, true, nullptr);
        if (thread == 0) break;
        held[count++] = thread;
    }
    EXPECT_GE(count, 2);  // a think and a box thread at the least
    EXPECT_LT(count, 64);
    for (int32_t index = 0; index < count; ++index) {
        ResumeThread(held[index]);
        EXPECT_EQ(WaitAndCloseThread(held[index]), 1);
    }
    const ThreadHandle again = CreateThread(4096, CountAndEcho, nullptr, false, nullptr);
    ASSERT_NE(again, 0);
    EXPECT_EQ(WaitAndCloseThread(again), 1);
}

// A thread that is handed its own handle releases it without waiting for itself.
std::atomic<ThreadHandle> OwnHandle{0};
std::atomic<int32_t> OwnResult{-1};

uint32_t ReleaseOwnHandle(void*) {
    OwnResult = WaitAndCloseThread(OwnHandle.load());
    return 0;
}

TEST(ThreadsWin32Test, ThreadReleasingItsOwnHandleDoesNotWaitForItself) {
    OwnResult = -1;
    const ThreadHandle thread = CreateThread(4096, ReleaseOwnHandle, nullptr, true, nullptr);
    ASSERT_NE(thread, 0);
    HANDLE observer = nullptr;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), win32::AsHandle(thread),
                                  ::GetCurrentProcess(), &observer, SYNCHRONIZE, FALSE, 0));
    OwnHandle = thread;
    ResumeThread(thread);
    EXPECT_EQ(::WaitForSingleObject(observer, WAIT_BOUND_MS), WAIT_OBJECT_0);
    ::CloseHandle(observer);
    EXPECT_EQ(OwnResult.load(), 0);
}

// The searches recurse deeply. This program is linked with a small default stack
// reserve, as some host programs are; a worker thread that asks for 4096 bytes still gets
// room for half a megabyte of frames. (Windows takes a thread's reserve from the program
// unless the creator names one; Wine gives every thread at least 1 MiB.)
uint32_t RecurseDeeply(void* depth);

__attribute__((noinline)) uint32_t Recurse(int32_t depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == 0) return static_cast<uint8_t>(frame[0]);
    return Recurse(depth - 1) + static_cast<uint8_t>(frame[0]) % 2;
}

uint32_t RecurseDeeply(void* depth) {
    return Recurse(static_cast<int32_t>(reinterpret_cast<uintptr_t>(depth)));
}

TEST(ThreadsWin32Test, SmallStackRequestStillHoldsDeepRecursion) {
    constexpr int32_t DEPTH = 512;  // 512 frames of over 1 KiB each
    const ThreadHandle thread = CreateThread(
        4096, RecurseDeeply, reinterpret_cast<void*>(uintptr_t{DEPTH}), false, nullptr);
    ASSERT_NE(thread, 0);
    EXPECT_EQ(ExitCodeAfterEnd(thread), static_cast<DWORD>(DEPTH / 2));
    EXPECT_EQ(CloseThreadHandle(thread), 1);
}

}  // namespace
}  // namespace orvane::platform
