#include "search/Random.h"

namespace orvane {
namespace {

constexpr uint32_t RANDOM_MULTIPLIER = 214013;
constexpr uint32_t RANDOM_INCREMENT = 2531011;
constexpr uint32_t RANDOM_RESULT_MASK = 0x7FFF;

// Only the thinking thread draws, one think at a time, so the state is that thread's.
// It is not thread_local: in a loaded module that allocates on a thread's first use.
uint32_t RandomState = 1;

}  // namespace

void SeedRandom(uint32_t seed) {
    RandomState = seed;
}

int32_t NextRandom() {
    RandomState = RandomState * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
    return static_cast<int32_t>((RandomState >> 16) & RANDOM_RESULT_MASK);
}

}  // namespace orvane
