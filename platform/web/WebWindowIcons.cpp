// Window icons in the browser: the page's favicon plays the host window's class icon. The
// layer keeps the class icon of each window handle, as the POSIX layer does, and hands
// the page the icon file of every change.

#include <mutex>

#include "platform/Platform.h"
#include "platform/posix/EmbeddedIcons.h"
#include "platform/posix/IconFile.h"
#include "platform/web/WebModule.h"
#include "platform/web/WebPage.h"

namespace orvane::platform {
namespace {

struct ClassIcon {
    WindowHandle window;  // 0 for a free entry
    IconHandle icon;
};

// A page has one main window; the spare entries cover pages that change the handle.
constexpr int32_t WINDOW_CAPACITY = 16;
ClassIcon ClassIcons[WINDOW_CAPACITY];
std::mutex ClassIconsLock;

ClassIcon* FindOrAddWindow(WindowHandle window) {
    ClassIcon* free = nullptr;
    for (ClassIcon& entry : ClassIcons) {
        if (entry.window == window) return &entry;
        if (entry.window == 0 && free == nullptr) free = &entry;
    }
    if (free != nullptr) *free = {window, 0};
    return free;
}

}  // namespace

// The module's resources are the icon files built into it (the same files and the same
// check as on POSIX); a handle is the address of one of them.
IconHandle LoadModuleIcon(ModuleHandle module, int32_t resourceId) {
    if (module == 0 || module != web::ThisModule()) return 0;
    for (int32_t index = 0; index < posix::EMBEDDED_ICON_COUNT; ++index) {
        const posix::EmbeddedIcon& icon = posix::EmbeddedIcons[index];
        if (icon.resourceId != resourceId) continue;
        if (!posix::IsSmallSixteenColourIcon(icon.bytes, icon.size)) return 0;
        return reinterpret_cast<IconHandle>(&icon);
    }
    return 0;
}

int32_t SetWindowClassIcon(WindowHandle window, IconHandle icon) {
    if (window == 0) return 0;
    IconHandle previous = 0;
    {
        const std::lock_guard<std::mutex> lock(ClassIconsLock);
        ClassIcon* entry = FindOrAddWindow(window);
        if (entry == nullptr) return 0;
        previous = entry->icon;
        entry->icon = icon;
    }
    const auto* file = reinterpret_cast<const posix::EmbeddedIcon*>(icon);
    orvane_web_class_icon_changed(window, file ? file->bytes : nullptr, file ? file->size : 0);
    return static_cast<int32_t>(static_cast<uint32_t>(previous));
}

}  // namespace orvane::platform
