#include "platform/win32/Win32.h"

// Needs the types of windows.h, so it comes after it.
#include <mmsystem.h>

namespace orvane::platform {

// The multimedia timer: milliseconds since the system started (winmm).
uint32_t MillisecondClock() {
    return ::timeGetTime();
}

}  // namespace orvane::platform
