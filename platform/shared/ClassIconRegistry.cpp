/*
 * Serves the module's built-in icons as handles and remembers one class icon per window in a fixed
 * table. A handle is the address of a static entry, so nothing has to release it. The lock covers
 * both lookup and exchange, so two threads cannot claim the same free entry.
 */
#include "platform/shared/ClassIconRegistry.h"

#include <mutex>

#include "platform/shared/IconFile.h"

namespace orvane::platform::shared {
namespace {

struct ClassIcon {
    WindowHandle window;  // 0 for a free entry
    IconHandle icon;
};

// A host has one main window; the spare entries cover hosts that change the handle.
constexpr int32_t WINDOW_CAPACITY = 16;
ClassIcon ClassIcons[WINDOW_CAPACITY];
std::mutex ClassIconsLock;

// The caller holds ClassIconsLock and passes a nonzero window, as 0 would match a free entry.
// Entries are never given back, so a seventeenth distinct window gets null.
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

IconHandle FindEmbeddedIcon(ModuleHandle module, ModuleHandle thisModule, int32_t resourceId) {
    if (module == 0 || module != thisModule) return 0;
    for (int32_t index = 0; index < EMBEDDED_ICON_COUNT; ++index) {
        const EmbeddedIcon& icon = EmbeddedIcons[index];
        if (icon.resourceId != resourceId) continue;
        if (!IsSmallSixteenColourIcon(icon.bytes, icon.size)) return 0;
        return reinterpret_cast<IconHandle>(&icon);
    }
    return 0;
}

bool ReplaceClassIcon(WindowHandle window, IconHandle icon, IconHandle* previous) {
    if (window == 0) return false;
    const std::lock_guard<std::mutex> lock(ClassIconsLock);
    ClassIcon* entry = FindOrAddWindow(window);
    if (entry == nullptr) return false;
    *previous = entry->icon;
    entry->icon = icon;
    return true;
}

}  // namespace orvane::platform::shared
