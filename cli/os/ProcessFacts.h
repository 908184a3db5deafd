#pragma once

#include <cstdint>
#include <string>

namespace orvane::cli {

// What the program learns about itself and the machine it runs on.

// The path of the running program's file, for starting it again; "" when the system does
// not tell.
std::string OwnProgramPath();

// The processors this process may run on (at least 1).
int32_t UsableProcessors();

// The most memory this process has held resident so far, in KiB; 0 when the system does
// not tell.
uint64_t PeakResidentKib();

}  // namespace orvane::cli
