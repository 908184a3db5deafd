// Window icons on POSIX. There is no window system here, so the layer keeps the class
// icon of each window handle in a small registry and tells the hosting process of every
// change (OrvaneHostClassIconChanged), which is how a test reads it.

#include "platform/Platform.h"
#include "platform/posix/ClassIconRegistry.h"
#include "platform/posix/HostHooks.h"
#include "platform/posix/PosixModule.h"

namespace orvane::platform {

IconHandle LoadModuleIcon(ModuleHandle module, int32_t resourceId) {
    return posix::FindEmbeddedIcon(module, posix::ThisModule(), resourceId);
}

int32_t SetWindowClassIcon(WindowHandle window, IconHandle icon) {
    IconHandle previous = 0;
    if (!posix::ReplaceClassIcon(window, icon, &previous)) return 0;
    const posix::EmbeddedIcon* file = posix::EmbeddedIconOf(icon);
    posix::CallHostClassIconChanged(window, file ? file->bytes : nullptr, file ? file->size : 0);
    return static_cast<int32_t>(static_cast<uint32_t>(previous));
}

}  // namespace orvane::platform
