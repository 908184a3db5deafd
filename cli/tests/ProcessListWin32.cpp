/*
 * Lists, ends and polls processes through the Win32 API. Callers hold plain process ids: each
 * function opens its own handle and closes it before returning, so ids are looked up anew on every
 * call.
 */
#include "cli/os/Win32.h"
// After the Windows headers, which it needs.
#include <tlhelp32.h>

#include <string>
#include <utility>

#include "cli/tests/ProcessList.h"

namespace orvane::cli::testing {

std::vector<uint32_t> ChildrenOf(uint32_t parent) {
    // Held back until the walk ends, because the parent's own entry, which gives the name to
    // compare, may come after its children.
    std::vector<std::pair<uint32_t, std::string>> candidates;
    std::string program;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return {};
    PROCESSENTRY32 entry{};
    // Process32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more;
         more = ::Process32Next(snapshot, &entry)) {
        if (entry.th32ProcessID == parent) program = entry.szExeFile;
        if (entry.th32ParentProcessID == parent) {
            candidates.emplace_back(entry.th32ProcessID, entry.szExeFile);
        }
    }
    ::CloseHandle(snapshot);
    std::vector<uint32_t> children;
    for (const auto& [id, name] : candidates) {
        // A child only just made may not have its name yet: it is left for the next look.
        if (!program.empty() && ::lstrcmpiA(name.c_str(), program.c_str()) == 0) {
            children.push_back(id);
        }
    }
    return children;
}

bool KillProcess(uint32_t id) {
    constexpr UINT KILLED = 9;
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, id);
    if (process == nullptr) return false;
    // Termination is asynchronous: after true, ProcessRuns may still say true for a moment.
    const bool ended = ::TerminateProcess(process, KILLED) != 0;
    ::CloseHandle(process);
    return ended;
}

bool ProcessRuns(uint32_t id) {
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr) return false;
    // A process handle is signalled once the process ends, so a zero wait that times out means it
    // still runs.
    const bool runs = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return runs;
}

void SleepMs(int32_t milliseconds) {
    ::Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace orvane::cli::testing
