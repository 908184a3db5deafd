#include "platform/posix/HostHooks.h"

#include <dlfcn.h>

namespace orvane::platform::posix {
namespace {

// The hosting process's definition of the hook `name`, or null. Looked up at every
// use: the calls are rare (a box, an icon change, start-up), and a process may load the
// module before the library that defines a hook.
template <typename Function>
Function* FindHook(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

bool CallHostMessageBox(uint32_t owner, const char* text, const char* caption, uint32_t flags,
                        int32_t* button) {
    auto* hook = FindHook<decltype(OrvaneHostMessageBox)>("OrvaneHostMessageBox");
    return hook != nullptr && hook(owner, text, caption, flags, button) != 0;
}

bool CallHostClassIconChanged(uint32_t window, const uint8_t* iconFile, uint32_t iconBytes) {
    auto* hook = FindHook<decltype(OrvaneHostClassIconChanged)>("OrvaneHostClassIconChanged");
    if (hook == nullptr) return false;
    hook(window, iconFile, iconBytes);
    return true;
}

bool CallHostProcessorFeatures(uint32_t* edx) {
    auto* hook = FindHook<decltype(OrvaneHostProcessorFeatures)>("OrvaneHostProcessorFeatures");
    return hook != nullptr && hook(edx) != 0;
}

}  // namespace orvane::platform::posix
