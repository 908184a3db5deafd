#pragma once

#include "platform/Platform.h"
#include "platform/shared/EmbeddedIcons.h"

namespace orvane::platform::shared {

// What stands in for the window system's class icons where there is none (POSIX, the
// browser): the icons are the files built into the module, and each window handle's class
// icon is kept in a small registry.

// The icon of `resourceId` among the module's own files when `module` is `thisModule`; a
// handle is the address of one of them, given out only for a valid 16 x 16, 16-colour icon.
IconHandle FindEmbeddedIcon(ModuleHandle module, ModuleHandle thisModule, int32_t resourceId);

// Makes `icon` the class icon of `window` and stores the one it replaces (0 for none) in
// *previous; false, and nothing changed, for window 0 or when the registry is full.
bool ReplaceClassIcon(WindowHandle window, IconHandle icon, IconHandle* previous);

// The file behind a handle that FindEmbeddedIcon gave out; null for 0.
inline const EmbeddedIcon* EmbeddedIconOf(IconHandle icon) {
    return reinterpret_cast<const EmbeddedIcon*>(icon);
}

}  // namespace orvane::platform::shared
