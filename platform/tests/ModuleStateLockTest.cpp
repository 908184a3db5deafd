// The module's lock, on every platform: threads that take it at once get in one at a
// time, so counts kept under it add up (and the thread sanitizer sees no race on them).

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/Platform.h"

namespace orvane::platform {
namespace {

constexpr int32_t LOCKERS = 4;
constexpr int32_t ROUNDS = 20000;

struct Shared {
    std::atomic<bool> go{false};
    int32_t inside = 0;  // plain: only ever touched under the lock
    int64_t counted = 0;
    bool overlapped = false;
};

uint32_t CountUnderTheLock(void* parameter) {
    Shared& shared = *static_cast<Shared*>(parameter);
    while (!shared.go.load(std::memory_order_acquire))
        YieldThread();
    for (int32_t round = 0; round < ROUNDS; ++round) {
        LockModuleState();
        if (++shared.inside != 1) shared.overlapped = true;
        ++shared.counted;
        --shared.inside;
        UnlockModuleState();
    }
    return 0;
}

TEST(ModuleStateLock, LetsOneThreadInAtATime) {
    Shared shared;
    std::array<ThreadHandle, LOCKERS> threads{};
    for (ThreadHandle& thread : threads) {
        thread = CreateThread(4096, CountUnderTheLock, &shared, false, nullptr);
        ASSERT_NE(thread, 0);
    }
    shared.go.store(true, std::memory_order_release);
    for (ThreadHandle thread : threads)
        EXPECT_EQ(WaitAndCloseThread(thread), 1);
    EXPECT_FALSE(shared.overlapped);
    EXPECT_EQ(shared.counted, int64_t{LOCKERS} * ROUNDS);
}

}  // namespace
}  // namespace orvane::platform
