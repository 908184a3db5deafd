#pragma once

#include <cstdint>

namespace orvane {

// The millisecond clock a think stamps its reports with and seeds its shuffle from.
// Start-up installs the platform's clock; tests and tools install one of their own so
// that a think is reproducible.
using ClockFunction = uint32_t (*)();

void SetThinkClock(ClockFunction clock);
uint32_t ThinkClockNow();

}  // namespace orvane
