// The test program stands in for the module: it carries the module's resource script
// (CMakeLists.txt), and its handle is recorded as the loader records the module's before
// anything can call it (the loader calls DllMain for a library only).

#include "platform/win32/Win32.h"

namespace orvane::platform {
namespace {

[[maybe_unused]] const int32_t Recorded = ModuleEntry(
    reinterpret_cast<ModuleHandle>(::GetModuleHandleA(nullptr)), MODULE_PROCESS_ATTACH, nullptr);

}  // namespace
}  // namespace orvane::platform
