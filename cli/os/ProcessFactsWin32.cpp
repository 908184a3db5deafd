/*
 * Asks Windows afresh on each call and turns a failed query into a fallback value.
 */
#include "cli/os/Win32.h"
// After the Windows headers, which it needs.
#include <psapi.h>

#include "cli/os/ProcessFacts.h"

namespace orvane::cli {

std::string OwnProgramPath() {
    char path[MAX_PATH + 1];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that does not fit is cut short and the buffer's size returned, so that case counts as
    // unknown.
    if (length == 0 || length >= sizeof path) return "";
    return std::string(path, length);
}

int32_t UsableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
        int32_t count = 0;
        // Each step clears the lowest set bit, so the loop runs once per allowed processor: 1011,
        // 1010, 1000, 0 counts 3.
        for (; process != 0; process &= process - 1)
            ++count;
        return count;
    }
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int32_t>(info.dwNumberOfProcessors) : 1;
}

uint64_t PeakResidentKib() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<uint64_t>(counters.PeakWorkingSetSize) / 1024;
}

}  // namespace orvane::cli
