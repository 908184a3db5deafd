#include "host/KeptRecords.h"
#include "platform/Platform.h"

namespace orvane::platform {

// Called by the platform at load and at unload. It only records the module's handle:
// the run-time's own start-up and shut-down run around it, and unloading stops no
// thread (the host stops its think and waits for its box first).
int32_t ModuleEntry(ModuleHandle instance, uint32_t /*reason*/, void* /*reserved*/) {
    host::ModuleInstance.store(instance, std::memory_order_relaxed);
    return 1;
}

}  // namespace orvane::platform
