#pragma once

#include <cstdint>

#include "platform/Platform.h"

// What each layer built on pthreads (POSIX, the browser) gives the parts they share.
namespace orvane::platform::shared {

// The module's own handle, which the module entry records and the icons are looked up by.
ModuleHandle ThisModule();

// Tells whoever watches the window (the hosting process, the page) that `window`'s class
// icon is now the icon file at `iconFile`, `iconBytes` long (a null address and 0 when the
// icon was cleared).
void TellClassIconChanged(WindowHandle window, const uint8_t* iconFile, uint32_t iconBytes);

}  // namespace orvane::platform::shared
