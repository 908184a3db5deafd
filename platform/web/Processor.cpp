#include "platform/Platform.h"

namespace orvane::platform {

// WebAssembly has no CPUID and no way to ask what the processor beneath can do. The
// engine's code needs no MMX (it is portable C++, compiled to WebAssembly's own
// instructions), so the answer is yes: the check exists for the Windows build, whose
// host game programs expect it.
bool ProcessorHasMmx() {
    return true;
}

}  // namespace orvane::platform
