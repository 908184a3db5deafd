#pragma once

namespace orvane {

// Whether the SSE2 forms of the board routines may run. Every x86-64 processor has SSE2,
// so there the answer is fixed when the code is built. The 32-bit Windows module must
// also run on older processors: there the processor itself is asked (CPUID leaf 1, EDX
// bit 26), once, when the module is loaded, and the plain forms serve without it. The
// SSE2 forms are compiled for SSE2 by a target attribute, never by a build flag.
//
// WebAssembly built with its SIMD instructions (-msimd128 -msse2) has the SSE2 forms too:
// Emscripten turns each SSE2 intrinsic into one or a few WebAssembly SIMD instructions.
// A browser without SIMD refuses the whole module, so the answer is fixed there as well.
#if defined(__x86_64__)
inline constexpr bool ProcessorHasSse2 = true;
#elif defined(__i386__)
extern const bool ProcessorHasSse2;
#elif defined(__SSE2__)
inline constexpr bool ProcessorHasSse2 = true;
#else
inline constexpr bool ProcessorHasSse2 = false;
#endif

}  // namespace orvane

// Where the SSE2 forms are built, and what precedes each of them: on x86 the target
// attribute that compiles it for SSE2; in WebAssembly with SIMD nothing, since the whole
// build has SSE2 already and the attribute names no feature of that target. An attribute
// has no constexpr form, hence the macros.
#if defined(__x86_64__) || defined(__i386__)
#define ORVANE_SSE2_FORMS 1
#define ORVANE_SSE2_TARGET [[gnu::target("sse2")]]
#elif defined(__SSE2__)
#define ORVANE_SSE2_FORMS 1
#define ORVANE_SSE2_TARGET
#endif
