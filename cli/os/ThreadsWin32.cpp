#include "cli/os/Win32.h"
// After the Windows headers, which it needs.
#include <mmsystem.h>

#include "cli/os/Threads.h"

namespace orvane::cli {
namespace {

DWORD WINAPI RunBody(LPVOID parameter) {
    const std::unique_ptr<std::function<void()>> body(
        static_cast<std::function<void()>*>(parameter));
    (*body)();
    return 0;
}

}  // namespace

// A critical section and an auto-reset event: a notification that comes while nobody
// waits stays set, so the one waiter cannot miss it, and both exist on every Windows.
struct Monitor::Native {
    CRITICAL_SECTION lock;
    HANDLE notified;
};

bool StartDetachedThread(std::function<void()> body) {
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    HANDLE thread = ::CreateThread(nullptr, 0, RunBody, owned.get(), 0, nullptr);
    if (thread == nullptr) return false;
    owned.release();  // the thread deletes it
    ::CloseHandle(thread);
    return true;
}

void SleepMilliseconds(uint32_t milliseconds) {
    // The program polls a think every few milliseconds; the default timer tick of about
    // 16 ms would stretch every poll to that. Asked for once, it holds until the process
    // ends.
    static const bool fineTimer = ::timeBeginPeriod(1) == TIMERR_NOERROR;
    static_cast<void>(fineTimer);
    ::Sleep(milliseconds);
}

Monitor::Monitor() : native_(std::make_unique<Native>()) {
    ::InitializeCriticalSection(&native_->lock);
    native_->notified = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

Monitor::~Monitor() {
    if (native_->notified != nullptr) ::CloseHandle(native_->notified);
    ::DeleteCriticalSection(&native_->lock);
}

void Monitor::Lock() {
    ::EnterCriticalSection(&native_->lock);
}

void Monitor::Unlock() {
    ::LeaveCriticalSection(&native_->lock);
}

void Monitor::Wait() {
    ::LeaveCriticalSection(&native_->lock);
    if (native_->notified != nullptr) {
        ::WaitForSingleObject(native_->notified, INFINITE);
    } else {
        // Without an event (the system ran out of handles) the waiter polls.
        ::Sleep(1);
    }
    ::EnterCriticalSection(&native_->lock);
}

void Monitor::Notify() {
    if (native_->notified != nullptr) ::SetEvent(native_->notified);
}

}  // namespace orvane::cli
