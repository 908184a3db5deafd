#include "platform/shared/Layer.h"

namespace orvane::platform::shared {
namespace {

const char ModuleAnchor = 0;

}  // namespace

// There is one module in a page's WebAssembly instance and no loader to name it, so its
// handle is the address of an object inside the module's memory.
ModuleHandle ThisModule() {
    return reinterpret_cast<ModuleHandle>(&ModuleAnchor);
}

}  // namespace orvane::platform::shared
