#include "platform/win32/Win32.h"

namespace orvane::platform {

int32_t ShowMessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t flags) {
    const int result = ::MessageBoxA(win32::AsWindow(owner), text, caption, flags);
    // Windows reports a box that could not be shown as 0; Wine without a display may
    // report -1. Either way the box was not shown.
    return result > 0 ? result : 0;
}

}  // namespace orvane::platform
