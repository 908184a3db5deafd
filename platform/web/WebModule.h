#pragma once

#include "platform/Platform.h"

namespace orvane::platform::web {

// The module's own handle: there is one module in a page's WebAssembly instance and no
// loader to name it, so it is the address of an object inside the module's memory.
ModuleHandle ThisModule();

}  // namespace orvane::platform::web
