// Threads in the browser: pthreads, which Emscripten runs on web workers over the page's
// shared memory, behind Windows-like handles.
//
// As on POSIX, a handle is the address of a control block from a small static pool, shared
// by the handle and its thread until the thread has passed its start gate. The workers
// themselves come from Emscripten's pool, loaded before the page can call the module: a
// thread created on the page's thread then starts at once, without the page's thread
// having to return to the browser first, so StartOrvane and StartMesbox never wait.

#include <emscripten/threading.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Platform.h"

namespace orvane::platform {
namespace {

// A worker's C stack (what the code takes the address of; WebAssembly keeps the rest of
// each frame itself) is carved from the module's memory once and never grows, so every
// thread gets room for the deepest search whatever the caller asks for. The whole bench
// runs in 16 KiB of it under Emscripten's stack check; 1 MiB leaves a wide margin.
constexpr size_t MINIMUM_STACK_BYTES = size_t{1} << 20;

struct ThreadControl {
    // 0 when the block is free; otherwise one for the handle and one for the thread
    // until it has passed its start gate.
    std::atomic<int32_t> references{0};
    pthread_t thread{};
    ThreadRoutine routine = nullptr;
    void* parameter = nullptr;
    // The start gate: 0 while the thread must wait, 1 once it may run. A futex word.
    std::atomic<int32_t> released{0};
};
static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t));

// At most a think thread and a message-box thread are held at a time; the spare blocks
// cover threads that are still passing their gate when a new one starts.
constexpr int32_t THREAD_CONTROL_COUNT = 8;
ThreadControl Controls[THREAD_CONTROL_COUNT];

// Nothing reads a thread's identifier; each thread gets its own number.
std::atomic<uint32_t> LastThreadId{0};

ThreadControl* ReserveControl() {
    for (ThreadControl& control : Controls) {
        int32_t expected = 0;
        if (control.references.compare_exchange_strong(expected, 2, std::memory_order_acquire)) {
            return &control;
        }
    }
    return nullptr;
}

void DropReference(ThreadControl* control) {
    control->references.fetch_sub(1, std::memory_order_acq_rel);
}

ThreadControl* ControlOf(ThreadHandle thread) {
    return reinterpret_cast<ThreadControl*>(thread);
}

int32_t* GateWord(ThreadControl* control) {
    return reinterpret_cast<int32_t*>(&control->released);
}

void* ThreadStart(void* argument) {
    ThreadControl* control = static_cast<ThreadControl*>(argument);
    const ThreadRoutine routine = control->routine;
    void* const parameter = control->parameter;
    while (control->released.load(std::memory_order_acquire) == 0) {
        emscripten_futex_wait(GateWord(control), 0, INFINITY);
    }
    DropReference(control);  // from here on the thread does not touch its block
    routine(parameter);
    return nullptr;
}

}  // namespace

ThreadHandle CreateThread(size_t stackSize, ThreadRoutine routine, void* parameter, bool suspended,
                          uint32_t* threadId) {
    ThreadControl* control = ReserveControl();
    if (control == nullptr) return 0;
    control->routine = routine;
    control->parameter = parameter;
    control->released.store(suspended ? 0 : 1, std::memory_order_relaxed);

    // With every pooled worker busy, Emscripten refuses the thread (the build asks it to)
    // rather than start one that would wait for the page's thread to load a new worker.
    pthread_attr_t attributes;
    bool created = pthread_attr_init(&attributes) == 0;
    if (created) {
        created =
            pthread_attr_setstacksize(&attributes, std::max(stackSize, MINIMUM_STACK_BYTES)) == 0 &&
            pthread_create(&control->thread, &attributes, ThreadStart, control) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!created) {
        control->references.store(0, std::memory_order_release);
        return 0;
    }
    const uint32_t id = LastThreadId.fetch_add(1, std::memory_order_relaxed) + 1;
    if (threadId != nullptr) *threadId = id;
    return reinterpret_cast<ThreadHandle>(control);
}

void ResumeThread(ThreadHandle thread) {
    if (thread == 0) return;
    ThreadControl* control = ControlOf(thread);
    control->released.store(1, std::memory_order_release);
    emscripten_futex_wake(GateWord(control), 1);
}

// Browsers give workers no priorities. The think never runs on the page's thread, which
// stays free for the page whatever the think does, and that is what the lower priority
// is for; so a held thread reports success.
int32_t SetThreadPriorityBelowNormal(ThreadHandle thread) {
    return thread != 0 ? 1 : 0;
}

int32_t CloseThreadHandle(ThreadHandle thread) {
    if (thread == 0) return 0;
    ThreadControl* control = ControlOf(thread);
    const bool detached = pthread_detach(control->thread) == 0;
    DropReference(control);
    return detached ? 1 : 0;
}

// The page's thread may wait here: a stopped think ends within a move or two of search.
int32_t WaitAndCloseThread(ThreadHandle thread) {
    if (thread == 0) return 0;
    ThreadControl* control = ControlOf(thread);
    const bool self = pthread_equal(control->thread, pthread_self()) != 0;
    const bool joined = !self && pthread_join(control->thread, nullptr) == 0;
    if (!joined) pthread_detach(control->thread);
    DropReference(control);
    return joined ? 1 : 0;
}

void YieldThread() {
    sched_yield();
}

}  // namespace orvane::platform
