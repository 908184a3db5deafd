#pragma once

#include <cstdint>

namespace orvane {

// The shuffle's generator, carried by the module so that every platform gives the same
// sequence: state = state x 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF.
// Only the think thread calls it, one think at a time, so its state is the thinking thread's.
void SeedRandom(uint32_t seed);
int32_t NextRandom();

}  // namespace orvane
