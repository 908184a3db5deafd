#pragma once

#include <cstdint>
#include <vector>

namespace orvane::cli::testing {

// The system's process listing, for tests of programs that start processes of their own.

// The processes whose parent is `parent`.
std::vector<uint32_t> ChildrenOf(uint32_t parent);

// Ends the process at once, as a crash would (POSIX: SIGKILL; Windows: TerminateProcess
// with exit code 9). False when it could not be reached.
bool KillProcess(uint32_t id);

void SleepMs(int32_t milliseconds);

}  // namespace orvane::cli::testing
