// The substitute host's services on Windows: the host kit's loader (LoadLibraryA and
// GetProcAddress) for the module, as a host game program finds it; the module's boxes and class
// icons watched through its imports (win32/UserInterfaceWatch.h) and read back from Windows; Tool
// Help for the thread count. The module sits beside the test program, where a host keeps it.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/tests/SubstituteHost.h"
#include "host/tests/win32/IconResources.h"
#include "host/tests/win32/UserInterfaceWatch.h"
#include "hostkit/ModuleLoader.h"

// Needs the types of windows.h, so it comes after it.
#include <tlhelp32.h>

namespace orvane::hosttest {
namespace {

HMODULE LoadedModuleHandle = nullptr;

}  // namespace

const ModuleExports* TheModule(std::string* error) {
    static const hostkit::LoadedModule module = hostkit::LoadModule(hostkit::ModuleBesideProgram());
    if (!module.ok()) {
        *error = module.error;
        return nullptr;
    }
    const HMODULE handle = static_cast<HMODULE>(module.handle);
    static const bool watching = win32::WatchUserInterface(handle);
    if (!watching) {
        *error = "the module does not import MessageBoxA and SetClassLongA from USER32.dll";
        return nullptr;
    }
    LoadedModuleHandle = handle;
    return &module.exports;
}

// The class icon as Windows reports it, traced back to the module's icon group and
// rebuilt from the module's resources as the icon file it was made from.
std::vector<uint8_t> ClassIconFile(uint32_t window) {
    const HWND handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
    const HICON icon =
        reinterpret_cast<HICON>(static_cast<uintptr_t>(::GetClassLongA(handle, GCL_HICON)));
    if (icon == nullptr || LoadedModuleHandle == nullptr) return {};
    const int32_t group = win32::IconGroupOf(LoadedModuleHandle, icon);
    if (group == 0) {
        const std::string unknown = "an icon that is none of the module's";
        return {unknown.begin(), unknown.end()};
    }
    return win32::IconFileFromResources(LoadedModuleHandle, group);
}

// The module asks the processor itself (CPUID), which a test cannot answer for it.
bool CanPretendProcessorLacksMmx() {
    return false;
}
void PretendProcessorLacksMmx(bool /*lacks*/) {}
void DuringEachBox(void (* /*action*/)()) {}
void DuringEachIconChange(void (* /*action*/)()) {}

void SleepMilliseconds(int32_t milliseconds) {
    ::Sleep(static_cast<DWORD>(milliseconds));
}

// Windows offers a process no way to refuse it threads that the module would meet.
bool MakeThreadCreationFail() {
    return false;
}

// SetThreadPriority on a thread of one's own process does not fail for a test to see.
bool MakePriorityChangesFail() {
    return false;
}

int32_t CountProcessThreads() {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    const DWORD process = ::GetCurrentProcessId();
    int32_t count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more;
         more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == process) ++count;
    }
    ::CloseHandle(snapshot);
    return count;
}

namespace {

struct RunAtOnceStart {
    const std::function<void(int32_t index)>* body;
    std::atomic<bool>* go;
    int32_t index;
};

DWORD WINAPI RunAtOnceMain(LPVOID parameter) {
    const RunAtOnceStart& start = *static_cast<RunAtOnceStart*>(parameter);
    while (!start.go->load(std::memory_order_acquire))
        ::SwitchToThread();
    (*start.body)(start.index);
    return 0;
}

}  // namespace

// Windows threads: the win32 thread model of mingw-w64 has no std::thread.
void RunAtOnce(int32_t count, const std::function<void(int32_t index)>& body) {
    std::atomic<bool> go{false};
    std::vector<RunAtOnceStart> starts(static_cast<size_t>(count));
    std::vector<HANDLE> threads;
    for (int32_t index = 0; index < count; ++index) {
        starts[static_cast<size_t>(index)] = {&body, &go, index};
        HANDLE thread = ::CreateThread(nullptr, 0, RunAtOnceMain,
                                       &starts[static_cast<size_t>(index)], 0, nullptr);
        if (thread == nullptr) {
            std::fprintf(stderr, "cannot create a host thread\n");
            std::abort();
        }
        threads.push_back(thread);
    }
    go.store(true, std::memory_order_release);
    for (HANDLE thread : threads) {
        ::WaitForSingleObject(thread, INFINITE);
        ::CloseHandle(thread);
    }
}

}  // namespace orvane::hosttest
