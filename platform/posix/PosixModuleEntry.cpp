// The module entry on POSIX: the loader runs the module's constructors when it maps
// the module and its destructors when it unmaps it (or the process ends). Each hands
// the module's handle to the module entry, as the Windows loader does.

#include <dlfcn.h>

#include "platform/Platform.h"
#include "platform/posix/PosixModule.h"

namespace orvane::platform::posix {
namespace {

// Any object inside the module tells the loader which module it belongs to.
const char ModuleAnchor = 0;

__attribute__((constructor)) void OnModuleLoad() {
    ModuleEntry(ThisModule(), MODULE_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void OnModuleUnload() {
    ModuleEntry(ThisModule(), MODULE_PROCESS_DETACH, nullptr);
}

}  // namespace

ModuleHandle ThisModule() {
    Dl_info info{};
    if (dladdr(&ModuleAnchor, &info) == 0) return 0;
    return reinterpret_cast<ModuleHandle>(info.dli_fbase);
}

}  // namespace orvane::platform::posix
