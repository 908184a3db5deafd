#include <atomic>

#include "platform/win32/Win32.h"

namespace orvane::platform {
namespace {

// Our thread bodies use the C calling convention and Windows starts threads through the
// stdcall one, so each thread begins in ThreadEntry, which calls the body. The body and
// its parameter travel in a start record from a small static pool (nothing is allocated):
// a record is held only from CreateThread until the new thread has read it.
struct ThreadStart {
    std::atomic<bool> inUse;
    ThreadRoutine routine;
    void* parameter;
    HMODULE module;  // the thread's reference to the module, or null
};

// The module has two worker threads; a few more records cover threads created suspended
// and not yet resumed.
constexpr int32_t THREAD_START_RECORDS = 8;

// Every thread reserves at least this much address space for its stack, whatever the
// host program's own default is: enough for the deepest search. Windows commits pages
// as the stack grows.
constexpr size_t MINIMUM_STACK_RESERVE = size_t{1} << 20;
ThreadStart ThreadStarts[THREAD_START_RECORDS];

ThreadStart* ClaimThreadStart() {
    for (ThreadStart& start : ThreadStarts) {
        bool expected = false;
        if (start.inUse.compare_exchange_strong(expected, true, std::memory_order_acquire)) {
            return &start;
        }
    }
    return nullptr;
}

// Whether `thread` is the calling thread. GetThreadId came with Windows Vista; the module
// looks it up instead of importing it, so that it still loads on older systems (which
// then skip the check).
bool IsCallingThread(HANDLE thread) {
    using ThreadIdFunction = DWORD(WINAPI*)(HANDLE);
    using AnyFunction = void (*)();
    static const auto threadIdOf = reinterpret_cast<ThreadIdFunction>(reinterpret_cast<AnyFunction>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetThreadId")));
    return threadIdOf != nullptr && threadIdOf(thread) == ::GetCurrentThreadId();
}

// A reference to the module for one of its threads, taken before the thread is created.
// A host may unload the module as soon as a think has written its end or a box has
// closed, while the thread still runs its last instructions here; with the reference
// the module stays loaded until the thread has left it.
HMODULE ReferenceModule() {
    HMODULE module = nullptr;
    const BOOL found = ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                            reinterpret_cast<LPCSTR>(&ClaimThreadStart), &module);
    return found ? module : nullptr;
}

DWORD WINAPI ThreadEntry(LPVOID record) {
    ThreadStart* start = static_cast<ThreadStart*>(record);
    const ThreadRoutine routine = start->routine;
    void* const parameter = start->parameter;
    const HMODULE module = start->module;
    start->inUse.store(false, std::memory_order_release);
    const DWORD status = routine(parameter);
    // Drops the thread's reference and ends the thread in one step, outside the module.
    if (module != nullptr) ::FreeLibraryAndExitThread(module, status);
    return status;
}

}  // namespace

ThreadHandle CreateThread(size_t stackSize, ThreadRoutine routine, void* parameter, bool suspended,
                          uint32_t* threadId) {
    ThreadStart* start = ClaimThreadStart();
    if (start == nullptr) return 0;
    start->routine = routine;
    start->parameter = parameter;
    start->module = ReferenceModule();
    const size_t reserve = stackSize > MINIMUM_STACK_RESERVE ? stackSize : MINIMUM_STACK_RESERVE;
    const DWORD flags = STACK_SIZE_PARAM_IS_A_RESERVATION | (suspended ? CREATE_SUSPENDED : 0);
    DWORD identifier = 0;
    HANDLE thread = ::CreateThread(nullptr, reserve, ThreadEntry, start, flags, &identifier);
    if (threadId != nullptr) *threadId = identifier;
    if (thread == nullptr) {
        if (start->module != nullptr) ::FreeLibrary(start->module);
        start->inUse.store(false, std::memory_order_release);
        return 0;
    }
    return reinterpret_cast<ThreadHandle>(thread);
}

void ResumeThread(ThreadHandle thread) {
    ::ResumeThread(win32::AsHandle(thread));
}

int32_t SetThreadPriorityBelowNormal(ThreadHandle thread) {
    if (thread == 0) return 0;
    return ::SetThreadPriority(win32::AsHandle(thread), THREAD_PRIORITY_BELOW_NORMAL);
}

int32_t CloseThreadHandle(ThreadHandle thread) {
    if (thread == 0) return 0;
    return ::CloseHandle(win32::AsHandle(thread));
}

int32_t WaitAndCloseThread(ThreadHandle thread) {
    if (thread == 0) return 0;
    HANDLE handle = win32::AsHandle(thread);
    // A thread cannot wait for its own end; its handle is only released then.
    const bool ended =
        !IsCallingThread(handle) && ::WaitForSingleObject(handle, INFINITE) == WAIT_OBJECT_0;
    // The handle is released whatever the wait said: it is ours to close exactly once.
    const BOOL closed = ::CloseHandle(handle);
    return ended && closed ? 1 : 0;
}

void YieldThread() {
    ::SwitchToThread();
}

}  // namespace orvane::platform
