#pragma once

#include <cstddef>
#include <cstdint>

// The operating-system services the module uses, behind one small layer with three
// implementations: Win32 (platform/win32), POSIX (platform/posix) and the browser's
// (platform/web: Emscripten's pthreads on web workers). The last two do much alike, and
// that is in platform/shared (the thread blocks, the module's lock, the icons carried
// inside the module and the class-icon registry, the load notification); each platform's
// folder keeps only what differs, and what all three share (the module entry) is beside
// this header. Nothing above this layer includes a system header, and the layer calls
// nothing above it.
namespace orvane::platform {

// A thread handle as the host sees it: pointer-sized, 0 when there is none.
using ThreadHandle = intptr_t;

// A thread body: one pointer-sized parameter, a 32-bit status.
using ThreadRoutine = uint32_t (*)(void* parameter);

// A window handle: the 32-bit word the host keeps in its window information record.
using WindowHandle = uint32_t;

// The module's own instance handle, recorded by the module entry.
using ModuleHandle = intptr_t;

// Why the platform calls the module entry; the values are those of the Windows loader.
// POSIX and the browser report only the process attach (load) and detach (unload).
inline constexpr uint32_t MODULE_PROCESS_DETACH = 0;
inline constexpr uint32_t MODULE_PROCESS_ATTACH = 1;
inline constexpr uint32_t MODULE_THREAD_ATTACH = 2;
inline constexpr uint32_t MODULE_THREAD_DETACH = 3;

// The module entry (platform/ModuleEntry.cpp, one for every layer): each layer's load and
// unload notification calls it with the module's own handle, for every reason the loader
// has (Windows: DllMain; POSIX and the browser: a constructor and a destructor of the
// module). It records the handle and returns 1, nothing else.
int32_t ModuleEntry(ModuleHandle instance, uint32_t reason, void* reserved);

// The handle the module entry last recorded, which the module's icons are loaded from; 0
// before the first call.
ModuleHandle ModuleInstance();

// Starts `routine(parameter)` on a new thread with at least `stackSize` bytes of stack
// (more where stacks do not grow on demand: enough for the deepest search). With
// `suspended`, the thread waits until ResumeThread, which its creator must then call.
// Stores the thread identifier in *threadId. Returns 0 when the thread could not be
// created.
ThreadHandle CreateThread(size_t stackSize, ThreadRoutine routine, void* parameter, bool suspended,
                          uint32_t* threadId);

// Lets a thread created suspended run.
void ResumeThread(ThreadHandle thread);

// Lowers the thread to below-normal priority. Returns nonzero on success, 0 otherwise
// (in particular for handle 0).
int32_t SetThreadPriorityBelowNormal(ThreadHandle thread);

// Releases a handle without waiting for its thread. Each handle is released exactly
// once, by this or by WaitAndCloseThread. Returns nonzero on success.
int32_t CloseThreadHandle(ThreadHandle thread);

// Waits until the thread has ended, then releases its handle. Returns nonzero on success.
int32_t WaitAndCloseThread(ThreadHandle thread);

// Gives the processor to another thread for a moment.
void YieldThread();

// The module's one lock, in static storage and ready from the moment the module is
// loaded: one thread holds it at a time, and a thread that asks for it while another
// holds it waits until it is free. Not recursive.
void LockModuleState();
void UnlockModuleState();

// The millisecond counter since the system started, 32 bits, wrapping.
uint32_t MillisecondClock();

// Whether the processor has MMX (CPUID leaf 1, EDX bit 23).
bool ProcessorHasMmx();

// Ends the whole process with `exitCode`.
[[noreturn]] void ExitProcess(uint32_t exitCode);

// Message-box flags as the host's platform defines them.
inline constexpr uint32_t MB_OK_BUTTON = 0x0;
inline constexpr uint32_t MB_INFORMATION_ICON = 0x40;
inline constexpr uint32_t MB_WARNING_ICON = 0x30;
inline constexpr uint32_t MB_TASK_MODAL = 0x2000;

// Shows a message box owned by `owner` (0 for none) and returns when the user has
// closed it: the button's code, or 0 when the box could not be shown.
int32_t ShowMessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t flags);

// An icon loaded from the module's resources.
using IconHandle = intptr_t;

// Loads icon group `resourceId` from the resources of `module`; 0 when it has none.
IconHandle LoadModuleIcon(ModuleHandle module, int32_t resourceId);

// Makes `icon` the class icon of `window`'s class. Returns the previous class icon
// truncated to 32 bits, 0 on failure.
int32_t SetWindowClassIcon(WindowHandle window, IconHandle icon);

}  // namespace orvane::platform
