#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace orvane::cli {

// The few thread services the program needs, the same on every platform it is built for
// (the Windows toolchain offers no standard threads): a thread nobody joins, a lock with a
// condition that one thread waits on, and a sleep.

// Runs `body` on a new thread that is never joined. False when no thread could be made.
bool StartDetachedThread(std::function<void()> body);

void SleepMilliseconds(uint32_t milliseconds);

// A lock with one condition. Wait is called with the lock held and by one thread at a
// time; it may return without a notification, so callers test what they wait for again.
class Monitor {
  public:
    Monitor();
    ~Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    void Lock();
    void Unlock();
    // Releases the lock while it waits for a Notify, and holds it again on return.
    void Wait();
    void Notify();

  private:
    struct Native;
    std::unique_ptr<Native> native_;
};

// Holds a monitor's lock for the scope.
class MonitorLock {
  public:
    explicit MonitorLock(Monitor& monitor) : monitor_(monitor) { monitor_.Lock(); }
    ~MonitorLock() { monitor_.Unlock(); }
    MonitorLock(const MonitorLock&) = delete;
    MonitorLock& operator=(const MonitorLock&) = delete;

    void Wait() { monitor_.Wait(); }

  private:
    Monitor& monitor_;
};

}  // namespace orvane::cli
