#include "board/TargetForms.h"

#if defined(ORVANE_SSE2_ASKED_AT_LOAD)
#include <cpuid.h>

#include <cstdint>
#endif

namespace orvane {
namespace {

#if defined(ORVANE_SSE2_ASKED_AT_LOAD)
bool AskProcessorForSse2() {
    constexpr uint32_t FEATURE_LEAF = 1;
    constexpr uint32_t EDX_SSE2_BIT = uint32_t{1} << 26;
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // A processor without CPUID or without leaf 1 predates SSE2.
    if (__get_cpuid(FEATURE_LEAF, &eax, &ebx, &ecx, &edx) == 0) return false;
    return (edx & EDX_SSE2_BIT) != 0;
}
#endif

NodeForm AskProcessorForWidestNodeForm() {
#if defined(__x86_64__)
    // The compiler's run-time library asks CPUID, and the system (XGETBV) whether it saves
    // the wider registers.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("popcnt") && __builtin_cpu_supports("avx2")) return NodeForm::AVX2;
    return NodeForm::BASE;
#elif defined(ORVANE_SSE2_ASKED_AT_LOAD)
    if (!ProcessorHasSse2) return NodeForm::BASE;
    // As on x86-64 (a processor without CPUID predates SSE2, so it is never asked here).
    __builtin_cpu_init();
    if (__builtin_cpu_supports("popcnt") && __builtin_cpu_supports("avx2")) {
        return NodeForm::AVX2_LANES;
    }
    return NodeForm::LANES;
#else
    return NodeForm::BASE;
#endif
}

}  // namespace

#if defined(ORVANE_SSE2_ASKED_AT_LOAD)
const bool ProcessorHasSse2 = AskProcessorForSse2();
#endif

const NodeForm WidestNodeForm = AskProcessorForWidestNodeForm();
NodeForm ChosenNodeForm = WidestNodeForm;

}  // namespace orvane
