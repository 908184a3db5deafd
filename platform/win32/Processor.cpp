#include <cpuid.h>

#include "platform/win32/Win32.h"

namespace orvane::platform {

// CPUID leaf 1 reports the feature flags; EDX bit 23 is MMX.
bool ProcessorHasMmx() {
    constexpr uint32_t CPUID_FEATURES_LEAF = 1;
    constexpr uint32_t EDX_MMX_BIT = 1u << 23;
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(CPUID_FEATURES_LEAF, &eax, &ebx, &ecx, &edx) == 0) return false;
    return (edx & EDX_MMX_BIT) != 0;
}

}  // namespace orvane::platform
