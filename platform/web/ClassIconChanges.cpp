#include "platform/shared/Layer.h"
#include "platform/web/Page.h"

namespace orvane::platform::shared {

// The page's favicon plays the host window's class icon: the page gets the icon file of
// every change.
void TellClassIconChanged(WindowHandle window, const uint8_t* iconFile, uint32_t iconBytes) {
    orvane_web_class_icon_changed(window, iconFile, iconBytes);
}

}  // namespace orvane::platform::shared
