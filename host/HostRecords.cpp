#include "host/HostRecords.h"

#include <cstring>

namespace orvane::host {

std::atomic<platform::ModuleHandle> ModuleInstance{0};
int8_t* HostBoard = nullptr;
const uint8_t* HostWindowInfo = nullptr;
char CaptionText[CAPTION_TEXT_BYTES] = {};

platform::WindowHandle HostMainWindow() {
    if (HostWindowInfo == nullptr) return 0;
    // The host's record need not be aligned for the module's types.
    platform::WindowHandle window = 0;
    std::memcpy(&window, HostWindowInfo + WINDOW_HANDLE_OFFSET, sizeof window);
    return window;
}

}  // namespace orvane::host
