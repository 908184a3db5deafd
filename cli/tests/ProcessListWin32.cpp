#include "cli/os/Win32.h"
// After the Windows headers, which it needs.
#include <tlhelp32.h>

#include "cli/tests/ProcessList.h"

namespace orvane::cli::testing {

std::vector<uint32_t> ChildrenOf(uint32_t parent) {
    std::vector<uint32_t> children;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return children;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more;
         more = ::Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parent) children.push_back(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
    return children;
}

bool KillProcess(uint32_t id) {
    constexpr UINT KILLED = 9;
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, id);
    if (process == nullptr) return false;
    const bool ended = ::TerminateProcess(process, KILLED) != 0;
    ::CloseHandle(process);
    return ended;
}

void SleepMs(int32_t milliseconds) {
    ::Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace orvane::cli::testing
