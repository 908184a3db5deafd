#pragma once

#include <cstdint>

namespace orvane::host {

// Stops the held think, if any, and waits until no think thread is left in the module
// (one that ended by itself included). Returns nonzero when a think was held and its
// handle released. Only inside a serialised export.
int32_t StopThink();

}  // namespace orvane::host
