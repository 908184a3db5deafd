// The module entry, the same on every platform: each layer's load notification calls it
// (win32/ModuleLoad.cpp, shared/ModuleLoad.cpp), and the layer keeps the handle for the
// module's icons.

#include <atomic>

#include "platform/Platform.h"

namespace orvane::platform {
namespace {

std::atomic<ModuleHandle> Instance{0};

}  // namespace

// It only records the handle: the run-time's own start-up and shut-down run around it,
// and unloading stops no thread (the host stops its think and waits for its box first).
int32_t ModuleEntry(ModuleHandle instance, uint32_t /*reason*/, void* /*reserved*/) {
    Instance.store(instance, std::memory_order_relaxed);
    return 1;
}

ModuleHandle ModuleInstance() {
    return Instance.load(std::memory_order_relaxed);
}

}  // namespace orvane::platform
