// The platform's module entry calls the host layer's ModuleEntry; these tests link the
// platform layer alone, so they supply one.

#include "platform/Platform.h"

namespace orvane::platform {

int32_t ModuleEntry(ModuleHandle /*instance*/, uint32_t /*reason*/, void* /*reserved*/) {
    return 1;
}

}  // namespace orvane::platform
