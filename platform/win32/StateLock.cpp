// The module's lock on Windows. A critical section needs a set-up call before its first
// use and a slim reader/writer lock needs Windows Vista, so the lock is a flag taken with
// one interlocked exchange. A thread that finds it taken gives up its time slice a few
// times and then sleeps a millisecond at a time: the lock is held only while a think or
// a box is started or stopped, so a waiter seldom waits more than a moment.

#include <atomic>

#include "platform/win32/Win32.h"

namespace orvane::platform {
namespace {

constexpr int32_t YIELDS_BEFORE_SLEEPING = 64;
constexpr DWORD SLEEP_MS = 1;

std::atomic<bool> ModuleStateHeld{false};

}  // namespace

void LockModuleState() {
    for (int32_t attempt = 0; ModuleStateHeld.exchange(true, std::memory_order_acquire);
         ++attempt) {
        if (attempt < YIELDS_BEFORE_SLEEPING) {
            ::SwitchToThread();
        } else {
            ::Sleep(SLEEP_MS);
        }
    }
}

void UnlockModuleState() {
    ModuleStateHeld.store(false, std::memory_order_release);
}

}  // namespace orvane::platform
