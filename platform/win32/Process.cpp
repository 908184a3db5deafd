/*
 * Ends the calling process through Windows.
 */
#include "platform/win32/Win32.h"

namespace orvane::platform {

// Without the leading ::, this would call itself.
void ExitProcess(uint32_t exitCode) {
    ::ExitProcess(exitCode);
}

}  // namespace orvane::platform
