// The module entry where the module is a shared object (POSIX) or a WebAssembly instance
// (the browser): the module's constructors run when it is mapped or instantiated, before
// anything can call it, and its destructors when it is unmapped or the runtime exits. Each
// hands the module's handle to the module entry, as the Windows loader does.

#include "platform/Platform.h"
#include "platform/shared/Layer.h"

namespace orvane::platform::shared {
namespace {

__attribute__((constructor)) void OnModuleLoad() {
    ModuleEntry(ThisModule(), MODULE_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void OnModuleUnload() {
    ModuleEntry(ThisModule(), MODULE_PROCESS_DETACH, nullptr);
}

}  // namespace
}  // namespace orvane::platform::shared
