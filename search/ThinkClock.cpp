#include "search/ThinkClock.h"

#include <chrono>

namespace orvane {
namespace {

// Until start-up installs the platform's clock: milliseconds of the steady clock.
uint32_t SteadyMilliseconds() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

ClockFunction CurrentClock = SteadyMilliseconds;

}  // namespace

void SetThinkClock(ClockFunction clock) {
    CurrentClock = clock ? clock : SteadyMilliseconds;
}

uint32_t ThinkClockNow() {
    return CurrentClock();
}

}  // namespace orvane
