// The module entry in the browser: the instance runs the module's constructors once it is
// instantiated, before the page can call any export, and its destructors only if the
// runtime exits. Each hands the module's handle to the module entry, as a loader does.

#include "platform/Platform.h"
#include "platform/web/WebModule.h"

namespace orvane::platform::web {
namespace {

const char ModuleAnchor = 0;

__attribute__((constructor)) void OnModuleLoad() {
    ModuleEntry(ThisModule(), MODULE_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void OnModuleUnload() {
    ModuleEntry(ThisModule(), MODULE_PROCESS_DETACH, nullptr);
}

}  // namespace

ModuleHandle ThisModule() {
    return reinterpret_cast<ModuleHandle>(&ModuleAnchor);
}

}  // namespace orvane::platform::web
