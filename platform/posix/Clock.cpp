#include <time.h>

#include <cstdint>

#include "platform/Platform.h"

namespace orvane::platform {

// Milliseconds since the system started, suspended time included, like the Windows
// multimedia timer; kept to its low 32 bits, so it wraps after about 49.7 days.
uint32_t MillisecondClock() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds);
}

}  // namespace orvane::platform
