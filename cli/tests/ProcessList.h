#pragma once

#include <cstdint>
#include <vector>

namespace orvane::cli::testing {

// The system's process listing, for tests of programs that start processes of their own.

// The processes whose parent is `parent` and which run the parent's own program: Wine
// starts helpers of its own (explorer.exe) as children of the first program that needs them.
std::vector<uint32_t> ChildrenOf(uint32_t parent);

// Ends the process at once, as a crash would (POSIX: SIGKILL; Windows: TerminateProcess
// with exit code 9). False when it could not be reached.
bool KillProcess(uint32_t id);

// Whether the process is still running (one that has ended but is not yet reaped has not).
bool ProcessRuns(uint32_t id);

void SleepMs(int32_t milliseconds);

}  // namespace orvane::cli::testing
