#include <dlfcn.h>

#include "platform/shared/Layer.h"

namespace orvane::platform::shared {
namespace {

// Any object inside the module tells the loader which module it belongs to.
const char ModuleAnchor = 0;

}  // namespace

// The address at which the loader mapped the module.
ModuleHandle ThisModule() {
    Dl_info info{};
    if (dladdr(&ModuleAnchor, &info) == 0) return 0;
    return reinterpret_cast<ModuleHandle>(info.dli_fbase);
}

}  // namespace orvane::platform::shared
