// Window icons in the browser: the page's favicon plays the host window's class icon. The
// layer keeps the class icon of each window handle in the registry the POSIX layer uses,
// and hands the page the icon file of every change.

#include "platform/Platform.h"
#include "platform/posix/ClassIconRegistry.h"
#include "platform/web/WebModule.h"
#include "platform/web/WebPage.h"

namespace orvane::platform {

IconHandle LoadModuleIcon(ModuleHandle module, int32_t resourceId) {
    return posix::FindEmbeddedIcon(module, web::ThisModule(), resourceId);
}

int32_t SetWindowClassIcon(WindowHandle window, IconHandle icon) {
    IconHandle previous = 0;
    if (!posix::ReplaceClassIcon(window, icon, &previous)) return 0;
    const posix::EmbeddedIcon* file = posix::EmbeddedIconOf(icon);
    orvane_web_class_icon_changed(window, file ? file->bytes : nullptr, file ? file->size : 0);
    return static_cast<int32_t>(static_cast<uint32_t>(previous));
}

}  // namespace orvane::platform
