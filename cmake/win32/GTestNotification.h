#pragma once

// GoogleTest's thread-safe Windows build wants std::mutex and std::condition_variable
// for one helper class, Notification, which the win32 thread model of mingw-w64 lacks.
// This stands in for it (GoogleTest uses it only to start threads of its own tests).
#include <atomic>

namespace testing::internal {

class Notification {
  public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true, std::memory_order_release); }

    void WaitForNotification() {
        while (!notified_.load(std::memory_order_acquire)) {
        }
    }

  private:
    std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
