#include <cstdio>
#include <cstdlib>

#include "platform/Platform.h"

namespace orvane::platform {

// Like the Windows call, the process ends at once with the code, after the usual
// shut-down of its libraries (exit handlers, buffered output flushed).
void ExitProcess(uint32_t exitCode) {
    std::fflush(nullptr);
    std::exit(static_cast<int>(exitCode));
}

}  // namespace orvane::platform
