#include "platform/win32/Win32.h"

namespace orvane::platform {

IconHandle LoadModuleIcon(ModuleHandle module, int32_t resourceId) {
    HICON icon = ::LoadIconA(reinterpret_cast<HINSTANCE>(module),
                             MAKEINTRESOURCEA(static_cast<uintptr_t>(resourceId)));
    return reinterpret_cast<IconHandle>(icon);
}

int32_t SetWindowClassIcon(WindowHandle window, IconHandle icon) {
    // On 32-bit Windows an icon handle fits the class word as it is.
    const DWORD previous =
        ::SetClassLongA(win32::AsWindow(window), GCL_HICON, static_cast<LONG>(icon));
    return static_cast<int32_t>(previous);
}

}  // namespace orvane::platform
