#include "board/TargetForms.h"

#if defined(ORVANE_SSE2_ASKED_AT_LOAD)
#include <cpuid.h>

#include <cstdint>
#endif

namespace orvane {

#if defined(ORVANE_SSE2_ASKED_AT_LOAD)
namespace {

bool AskProcessorForSse2() {
    constexpr uint32_t FEATURE_LEAF = 1;
    constexpr uint32_t EDX_SSE2_BIT = uint32_t{1} << 26;
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // A processor without CPUID or without leaf 1 predates SSE2.
    if (__get_cpuid(FEATURE_LEAF, &eax, &ebx, &ecx, &edx) == 0) return false;
    return (edx & EDX_SSE2_BIT) != 0;
}

}  // namespace

const bool ProcessorHasSse2 = AskProcessorForSse2();
#endif

}  // namespace orvane
