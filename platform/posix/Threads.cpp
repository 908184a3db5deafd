// Threads on POSIX: a pthread per thread, behind Windows-like handles from the shared pool
// of blocks (platform/shared/ThreadBlocks.h).

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/Platform.h"
#include "platform/shared/ThreadBlocks.h"

namespace orvane::platform {
namespace {

// Linux thread stacks are mapped whole at creation and never grow, so every thread gets
// room for the deepest search however little its creator asks for. The sanitizers'
// instrumented frames are several times larger.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t MINIMUM_STACK_BYTES = size_t{32} << 20;
#else
constexpr size_t MINIMUM_STACK_BYTES = size_t{4} << 20;
#endif

// The least favourable nice value; a thread already there stays there.
constexpr int NICEST = 19;

struct ThreadControl : shared::ThreadBlock {
    pthread_t thread{};
    // The thread's kernel id, 0 until the thread has started and stored it.
    std::atomic<int32_t> kernelId{0};
};

using Pool = shared::ThreadBlockPool<ThreadControl>;
Pool Controls;

void* ThreadStart(void* argument) {
    ThreadControl* control = static_cast<ThreadControl*>(argument);
    const ThreadRoutine routine = control->routine;
    void* const parameter = control->parameter;
    control->kernelId.store(static_cast<int32_t>(gettid()), std::memory_order_release);
    control->kernelId.notify_all();
    control->released.wait(0, std::memory_order_acquire);
    Pool::Drop(control);  // from here on the thread does not touch its block
    routine(parameter);
    return nullptr;
}

}  // namespace

ThreadHandle CreateThread(size_t stackSize, ThreadRoutine routine, void* parameter, bool suspended,
                          uint32_t* threadId) {
    ThreadControl* control = Controls.Reserve(routine, parameter, suspended);
    if (control == nullptr) return 0;
    control->kernelId.store(0, std::memory_order_relaxed);

    pthread_attr_t attributes;
    bool created = pthread_attr_init(&attributes) == 0;
    if (created) {
        const size_t pageBytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        size_t stackBytes = std::max(stackSize, MINIMUM_STACK_BYTES);
        stackBytes = (stackBytes + pageBytes - 1) / pageBytes * pageBytes;
        created = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                  pthread_create(&control->thread, &attributes, ThreadStart, control) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!created) {
        Pool::Unreserve(control);
        return 0;
    }

    // The identifier is the kernel's, known once the thread runs; it is there within
    // microseconds, and the priority call needs it.
    int32_t kernelId = 0;
    while ((kernelId = control->kernelId.load(std::memory_order_acquire)) == 0) {
        control->kernelId.wait(0, std::memory_order_acquire);
    }
    if (threadId != nullptr) *threadId = static_cast<uint32_t>(kernelId);
    return Pool::HandleOf(control);
}

// The released thread may finish and its handle be let go before the notify below is
// done; the pool is static, so that notify at worst wakes a waiter that looks again.
void ResumeThread(ThreadHandle thread) {
    if (thread == 0) return;
    ThreadControl* control = Pool::Of(thread);
    control->released.store(1, std::memory_order_release);
    control->released.notify_all();
}

// Below normal on Linux: the thread's own nice value raised by one. Nice values are
// per thread there, and raising one needs no privilege.
int32_t SetThreadPriorityBelowNormal(ThreadHandle thread) {
    if (thread == 0) return 0;
    const id_t kernelId = static_cast<id_t>(Pool::Of(thread)->kernelId.load());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, kernelId);
    if (nice == -1 && errno != 0) return 0;
    return setpriority(PRIO_PROCESS, kernelId, std::min(nice + 1, NICEST)) == 0 ? 1 : 0;
}

int32_t CloseThreadHandle(ThreadHandle thread) {
    if (thread == 0) return 0;
    ThreadControl* control = Pool::Of(thread);
    const bool detached = pthread_detach(control->thread) == 0;
    Pool::Drop(control);
    return detached ? 1 : 0;
}

int32_t WaitAndCloseThread(ThreadHandle thread) {
    if (thread == 0) return 0;
    ThreadControl* control = Pool::Of(thread);
    // A thread cannot wait for its own end (joining itself need not even fail, it may
    // hang), so it lets itself go instead and the handle is still released exactly once.
    const bool self = pthread_equal(control->thread, pthread_self()) != 0;
    const bool joined = !self && pthread_join(control->thread, nullptr) == 0;
    if (!joined) pthread_detach(control->thread);
    Pool::Drop(control);
    return joined ? 1 : 0;
}

}  // namespace orvane::platform
