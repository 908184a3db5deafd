#pragma once

// A lock and a condition for the Win32 test host: the win32 thread model of mingw-w64
// has no std::mutex or std::condition_variable, so these wrap the Windows ones.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

namespace orvane::hosttest::win32 {

class Lock {
  public:
    Lock() { ::InitializeCriticalSection(&section_); }
    ~Lock() { ::DeleteCriticalSection(&section_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    void Enter() { ::EnterCriticalSection(&section_); }
    void Leave() { ::LeaveCriticalSection(&section_); }
    CRITICAL_SECTION* Native() { return &section_; }

  private:
    CRITICAL_SECTION section_;
};

class Held {
  public:
    explicit Held(Lock& lock) : lock_(lock) { lock_.Enter(); }
    ~Held() { lock_.Leave(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

  private:
    Lock& lock_;
};

class Condition {
  public:
    Condition() { ::InitializeConditionVariable(&condition_); }
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    void WakeAll() { ::WakeAllConditionVariable(&condition_); }

    // With `lock` held: waits until `ready()` or until `milliseconds` have passed.
    // Returns ready().
    template <typename Predicate>
    bool WaitFor(Lock& lock, uint32_t milliseconds, Predicate ready) {
        const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
        while (!ready()) {
            const ULONGLONG now = ::GetTickCount64();
            if (now >= deadline) return false;
            ::SleepConditionVariableCS(&condition_, lock.Native(),
                                       static_cast<DWORD>(deadline - now));
        }
        return true;
    }

  private:
    CONDITION_VARIABLE condition_;
};

}  // namespace orvane::hosttest::win32
