#include "platform/posix/HostHooks.h"
#include "platform/shared/Layer.h"

namespace orvane::platform::shared {

// There is no window to show an icon on; a hosting process that watches (a test) is told
// through OrvaneHostClassIconChanged.
void TellClassIconChanged(WindowHandle window, const uint8_t* iconFile, uint32_t iconBytes) {
    posix::CallHostClassIconChanged(window, iconFile, iconBytes);
}

}  // namespace orvane::platform::shared
