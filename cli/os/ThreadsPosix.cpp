/*
 * Builds the thread services on the standard library, with one mutex and one condition variable
 * per Monitor. A Notify that comes while nobody waits is not remembered, so a waiter tests its
 * condition under the lock before it calls Wait.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "cli/os/Threads.h"

namespace orvane::cli {

struct Monitor::Native {
    std::mutex mutex;
    std::condition_variable condition;
};

bool StartDetachedThread(std::function<void()> body) {
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void SleepMilliseconds(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

Monitor::Monitor() : native_(std::make_unique<Native>()) {}
Monitor::~Monitor() = default;

void Monitor::Lock() {
    native_->mutex.lock();
}

void Monitor::Unlock() {
    native_->mutex.unlock();
}

void Monitor::Wait() {
    // The caller holds the mutex; the unique_lock adopts it and hands it back on return.
    std::unique_lock<std::mutex> held(native_->mutex, std::adopt_lock);
    native_->condition.wait(held);
    // Without this the unique_lock would unlock the mutex here, and the caller's Unlock would
    // release it twice.
    held.release();
}

void Monitor::Notify() {
    native_->condition.notify_one();
}

}  // namespace orvane::cli
