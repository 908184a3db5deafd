// Threads in the browser: pthreads, which Emscripten runs on web workers over the page's
// shared memory, behind Windows-like handles.
//
// A worker that a finished pthread leaves goes back to Emscripten's pool only once the
// page's thread has returned to its event loop, and a page may start and stop many thinks
// in one task. So the layer keeps its threads: a few runners, each a pthread started once
// and then handed one thread body after another. A handle is the address of a block from
// the shared pool (platform/shared/ThreadBlocks.h), held by the handle and by the runner
// that runs it until that body has returned. Waiting for a thread's end is a wait on its block's
// word, which the page's thread may do without the runtime's warning about blocking it:
// a stopped think ends within a move or two of search.
//
// Runners are started on first need from Emscripten's pool, whose workers are loaded
// before the page can call the module: a runner started on the page's thread runs at
// once, so StartOrvane and StartMesbox never wait for the page's event loop.

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>
#include <pthread.h>

#include <atomic>
#include <cmath>
#include <cstdint>

#include "platform/Platform.h"
#include "platform/shared/ThreadBlocks.h"

namespace orvane::platform {
namespace {

// A worker's C stack (what the code takes the address of; WebAssembly keeps the rest of
// each frame itself) is carved from the module's memory once and never grows, so every
// runner gets room for the deepest search whatever the caller asks for. The whole bench
// runs in 16 KiB of it under Emscripten's stack check; 1 MiB leaves a wide margin.
constexpr size_t RUNNER_STACK_BYTES = size_t{1} << 20;

struct ThreadControl : shared::ThreadBlock {
    // 1 once the body has returned. A futex word, as is the start gate.
    std::atomic<int32_t> finished{0};
};
static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t));

using Pool = shared::ThreadBlockPool<ThreadControl>;
Pool Controls;

// A runner's states, a futex word: free, taken by a creator that is handing it a body,
// and running that body.
constexpr int32_t RUNNER_FREE = 0;
constexpr int32_t RUNNER_TAKEN = 1;
constexpr int32_t RUNNER_BUSY = 2;

struct Runner {
    std::atomic<int32_t> state{RUNNER_FREE};
    // Written only by the creator that holds the runner taken.
    bool started = false;
    ThreadControl* body = nullptr;
};

// A think and a box, each possibly still ending while the next one starts; fewer than the
// workers of Emscripten's pool (web/CMakeLists.txt), which the runners keep for good.
constexpr int32_t RUNNER_COUNT = 4;
Runner Runners[RUNNER_COUNT];

// Raised each time a runner comes free, a futex word for creators that found none free.
std::atomic<int32_t> RunnersFreed{0};

// A body's creator may see it ended (the think thread's last step is in the body) while
// its runner has still to come free, and a loaded machine may keep a runner from its
// last steps for a while. A creator that finds every runner busy waits this long for one
// before it refuses, so a thread is refused only when none could run.
constexpr double RUNNER_WAIT_MILLISECONDS = 250;

// The body the calling runner runs now; null on the page's thread and between bodies.
thread_local ThreadControl* RunningBody = nullptr;

// Nothing reads a thread's identifier; each thread gets its own number.
std::atomic<uint32_t> LastThreadId{0};

int32_t* Word(std::atomic<int32_t>& word) {
    return reinterpret_cast<int32_t*>(&word);
}

// Waits while `word` holds `value`. On the page's thread Emscripten spins here (running
// the calls other threads send it), which is allowed there.
void WaitWhile(std::atomic<int32_t>& word, int32_t value) {
    while (word.load(std::memory_order_acquire) == value) {
        emscripten_futex_wait(Word(word), value, INFINITY);
    }
}

// One body on its runner: through the gate, the body, then the runner is free again
// before the end is told, so that whoever waits for the end finds the runner ready.
void RunBody(Runner& runner, ThreadControl* control) {
    WaitWhile(control->released, 0);
    RunningBody = control;
    control->routine(control->parameter);
    RunningBody = nullptr;
    runner.state.store(RUNNER_FREE, std::memory_order_release);
    RunnersFreed.fetch_add(1, std::memory_order_release);
    emscripten_futex_wake(Word(RunnersFreed), INT32_MAX);
    control->finished.store(1, std::memory_order_release);
    emscripten_futex_wake(Word(control->finished), INT32_MAX);
    Pool::Drop(control);  // from here on the runner does not touch the block
}

void* RunnerMain(void* argument) {
    Runner& runner = *static_cast<Runner*>(argument);
    for (;;) {
        int32_t state = RUNNER_FREE;
        while ((state = runner.state.load(std::memory_order_acquire)) != RUNNER_BUSY) {
            emscripten_futex_wait(Word(runner.state), state, INFINITY);
        }
        RunBody(runner, runner.body);
    }
    return nullptr;
}

bool StartRunner(Runner& runner) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread{};
    // With every pooled worker busy, Emscripten refuses the thread (the build asks it to)
    // rather than start one that would wait for the page's thread to load a new worker.
    const bool started = pthread_attr_setstacksize(&attributes, RUNNER_STACK_BYTES) == 0 &&
                         pthread_create(&thread, &attributes, RunnerMain, &runner) == 0;
    pthread_attr_destroy(&attributes);
    if (started) pthread_detach(thread);
    return started;
}

// A free runner, taken, started if it never was; null when every one is busy, or when it
// could not be started (*unstartable then set).
Runner* TakeFreeRunner(bool* unstartable) {
    for (Runner& runner : Runners) {
        int32_t expected = RUNNER_FREE;
        if (!runner.state.compare_exchange_strong(expected, RUNNER_TAKEN,
                                                  std::memory_order_acquire)) {
            continue;
        }
        if (!runner.started && !(runner.started = StartRunner(runner))) {
            runner.state.store(RUNNER_FREE, std::memory_order_release);
            *unstartable = true;
            return nullptr;
        }
        return &runner;
    }
    return nullptr;
}

// A free runner, or one that comes free within the bound; null when none does, or at once
// when no worker is left to start one.
Runner* TakeRunner() {
    const double deadline = emscripten_get_now() + RUNNER_WAIT_MILLISECONDS;
    for (;;) {
        const int32_t freed = RunnersFreed.load(std::memory_order_acquire);
        bool unstartable = false;
        if (Runner* runner = TakeFreeRunner(&unstartable)) return runner;
        const double left = deadline - emscripten_get_now();
        if (unstartable || left <= 0) return nullptr;
        emscripten_futex_wait(Word(RunnersFreed), freed, left);
    }
}

}  // namespace

// Every runner has the same stack, enough for the deepest search; a body that asks for
// more than that is refused.
ThreadHandle CreateThread(size_t stackSize, ThreadRoutine routine, void* parameter, bool suspended,
                          uint32_t* threadId) {
    if (stackSize > RUNNER_STACK_BYTES) return 0;
    ThreadControl* control = Controls.Reserve(routine, parameter, suspended);
    if (control == nullptr) return 0;
    control->finished.store(0, std::memory_order_relaxed);
    Runner* runner = TakeRunner();
    if (runner == nullptr) {
        Pool::Unreserve(control);
        return 0;
    }
    runner->body = control;
    runner->state.store(RUNNER_BUSY, std::memory_order_release);
    emscripten_futex_wake(Word(runner->state), 1);
    const uint32_t id = LastThreadId.fetch_add(1, std::memory_order_relaxed) + 1;
    if (threadId != nullptr) *threadId = id;
    return Pool::HandleOf(control);
}

void ResumeThread(ThreadHandle thread) {
    if (thread == 0) return;
    ThreadControl* control = Pool::Of(thread);
    control->released.store(1, std::memory_order_release);
    emscripten_futex_wake(Word(control->released), 1);
}

// Browsers give workers no priorities. The think never runs on the page's thread, which
// stays free for the page whatever the think does, and that is what the lower priority
// is for; so a held thread reports success.
int32_t SetThreadPriorityBelowNormal(ThreadHandle thread) {
    return thread != 0 ? 1 : 0;
}

int32_t CloseThreadHandle(ThreadHandle thread) {
    if (thread == 0) return 0;
    Pool::Drop(Pool::Of(thread));
    return 1;
}

// A thread cannot wait for its own end, so it lets its handle go instead, and the handle
// is still released exactly once.
int32_t WaitAndCloseThread(ThreadHandle thread) {
    if (thread == 0) return 0;
    ThreadControl* control = Pool::Of(thread);
    const bool self = control == RunningBody;
    if (!self) WaitWhile(control->finished, 0);
    Pool::Drop(control);
    return self ? 0 : 1;
}

}  // namespace orvane::platform
