// Window icons on POSIX. There is no window system here, so the layer keeps the class
// icon of each window handle in a small registry and tells the hosting process of every
// change (OrvaneHostClassIconChanged), which is how a test reads it.

#include <mutex>

#include "platform/Platform.h"
#include "platform/posix/EmbeddedIcons.h"
#include "platform/posix/HostHooks.h"
#include "platform/posix/IconFile.h"
#include "platform/posix/PosixModule.h"

namespace orvane::platform {
namespace {

struct ClassIcon {
    WindowHandle window;  // 0 for a free entry
    IconHandle icon;
};

// A host has one main window; the spare entries cover hosts that change the handle.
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

// The module's resources are the icon files built into it; a handle is the address of
// one of them, given out only for a valid 16 x 16, 16-colour icon.
IconHandle LoadModuleIcon(ModuleHandle module, int32_t resourceId) {
    if (module == 0 || module != posix::ThisModule()) return 0;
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
    posix::CallHostClassIconChanged(window, file ? file->bytes : nullptr, file ? file->size : 0);
    return static_cast<int32_t>(static_cast<uint32_t>(previous));
}

}  // namespace orvane::platform
