#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/Platform.h"

namespace orvane::platform {

// A page cannot know when the system started: the count starts with the page. Every
// thread of the page reads the same clock (Emscripten corrects each worker's own
// performance.now() to the page's), so startTime, updateTime and GetTimer agree. Low 32
// bits, wrapping like the Windows multimedia timer.
uint32_t MillisecondClock() {
    const double milliseconds = emscripten_get_now();
    return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds));
}

}  // namespace orvane::platform
