#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstdint>

#include "platform/Platform.h"
#include "platform/posix/HostHooks.h"

namespace orvane::platform {
namespace {

[[maybe_unused]] constexpr unsigned FEATURE_LEAF = 1;
constexpr uint32_t MMX_BIT = uint32_t{1} << 23;

}  // namespace

bool ProcessorHasMmx() {
    uint32_t hostEdx = 0;
    if (posix::CallHostProcessorFeatures(&hostEdx)) return (hostEdx & MMX_BIT) != 0;
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    // A processor without leaf 1 predates MMX.
    if (__get_cpuid(FEATURE_LEAF, &eax, &ebx, &ecx, &edx) == 0) return false;
    return (edx & MMX_BIT) != 0;
#else
    // Elsewhere there is no CPUID; the engine's code needs no MMX and runs as it is.
    return true;
#endif
}

}  // namespace orvane::platform
