// Window icons where there is no window system of Windows' kind (POSIX, the browser): the
// layer keeps the class icon of each window handle in a small registry and tells the
// layer's watcher of every change (the hosting process, the page's favicon).

#include "platform/Platform.h"
#include "platform/shared/ClassIconRegistry.h"
#include "platform/shared/Layer.h"

namespace orvane::platform {

IconHandle LoadModuleIcon(ModuleHandle module, int32_t resourceId) {
    return shared::FindEmbeddedIcon(module, shared::ThisModule(), resourceId);
}

int32_t SetWindowClassIcon(WindowHandle window, IconHandle icon) {
    IconHandle previous = 0;
    if (!shared::ReplaceClassIcon(window, icon, &previous)) return 0;
    const shared::EmbeddedIcon* file = shared::EmbeddedIconOf(icon);
    shared::TellClassIconChanged(window, file ? file->bytes : nullptr, file ? file->size : 0);
    return static_cast<int32_t>(static_cast<uint32_t>(previous));
}

}  // namespace orvane::platform
