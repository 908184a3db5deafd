#pragma once

namespace orvane {

// Whether the SSE2 forms of the board routines may run. Every x86-64 processor has SSE2,
// so there the answer is fixed when the code is built. The 32-bit Windows module must
// also run on older processors: there the processor itself is asked (CPUID leaf 1, EDX
// bit 26), once, when the module is loaded, and the plain forms serve without it. The
// SSE2 forms are compiled for SSE2 by a target attribute, never by a build flag.
#if defined(__x86_64__)
inline constexpr bool ProcessorHasSse2 = true;
#elif defined(__i386__)
extern const bool ProcessorHasSse2;
#else
inline constexpr bool ProcessorHasSse2 = false;
#endif

}  // namespace orvane
