#pragma once

#include "platform/Platform.h"

namespace orvane::platform::posix {

// The module's own handle: the address at which the loader mapped it.
ModuleHandle ThisModule();

}  // namespace orvane::platform::posix
