// What the Win32 thread layer adds to the contract (platform/tests/ThreadsTest.cpp): bodies
// with the C calling convention started through Windows' stdcall entry, whose result is the
// thread's exit code, Windows' own identifiers and priorities.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "platform/win32/Win32.h"

namespace orvane::platform {
namespace {

constexpr DWORD WAIT_BOUND_MS = 10000;

uint32_t Echo(void* parameter) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parameter));
}

DWORD ExitCodeAfterEnd(ThreadHandle thread) {
    EXPECT_EQ(::WaitForSingleObject(win32::AsHandle(thread), WAIT_BOUND_MS), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(::GetExitCodeThread(win32::AsHandle(thread), &code));
    return code;
}

TEST(Win32Threads, BodyGetsItsParameterAndItsResultIsTheExitCode) {
    uint32_t threadId = 0;
    const ThreadHandle thread =
        CreateThread(4096, Echo, reinterpret_cast<void*>(uintptr_t{0x1234}), false, &threadId);
    ASSERT_NE(thread, 0);
    EXPECT_EQ(threadId, ::GetThreadId(win32::AsHandle(thread)));
    EXPECT_EQ(ExitCodeAfterEnd(thread), 0x1234u);
    EXPECT_EQ(CloseThreadHandle(thread), 1);
}

TEST(Win32Threads, PriorityBecomesBelowNormal) {
    const ThreadHandle thread = CreateThread(4096, Echo, nullptr, true, nullptr);
    ASSERT_NE(thread, 0);
    EXPECT_NE(SetThreadPriorityBelowNormal(thread), 0);
    EXPECT_EQ(::GetThreadPriority(win32::AsHandle(thread)), THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(thread);
    EXPECT_EQ(WaitAndCloseThread(thread), 1);
}

}  // namespace
}  // namespace orvane::platform
