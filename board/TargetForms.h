#pragma once

#include <cstdint>

// Which form each hot routine takes on each target the module is built for. Every such
// choice is made from the facts below and from nothing else; the routines name the fact,
// never the compiler's macros.
//
// | routine                | x86-64         | 32-bit x86 (Windows module)   | WebAssembly    |
// |------------------------|----------------|-------------------------------|----------------|
// | search node form       | AVX2 if the    | AVX2_LANES if the processor   | BASE           |
// | (NodeForm, below)      | processor has  | and the system run AVX2, else |                |
// |                        | it, else BASE  | LANES if SSE2, else BASE      |                |
// | sets of squares in a   | general        | LANES, AVX2_LANES: SSE2 pairs;| i64 values     |
// | search node            | registers      | BASE: two 32-bit halves       |                |
// | ApplyMove, CountFlips  | masks          | per-direction scan            | masks          |
// | disc masks of a board  | SSE2           | SSE2 if the processor has it, | SIMD           |
// |                        |                | else eight bytes at a time    |                |
// | search's child board   | SSE2; AVX2     | AVX2_LANES: AVX2; else SSE2   | WebAssembly    |
// |                        |                | if ..., else bytes            | SIMD's own     |
// | flip set               | masks          | LANES: four rays to a pair;   | masks          |
// |                        |                | AVX2_LANES: two pairs of rays |                |
// |                        |                | to a register; BASE: masks in |                |
// |                        |                | 32-bit halves                 |                |
// | flip set reached by    | table of 64    | LANES: table of rays;         | switch         |
// |                        |                | BASE: table of 64             |                |
// | flip set, upward rays  | board turned   | LANES, AVX2_LANES: the turned | as they stand  |
// |                        |                | lane; BASE: board turned      |                |
// | turning a pair (the    | -              | LANES: shifts and masks;      | -              |
// | lanes' join)           |                | AVX2_LANES: byte shuffles     |                |
// | midgame's moves        | legal-move set | LANES: legal-move set;        | legal-move set |
// |                        |                | AVX2_LANES: the same, two     |                |
// |                        |                | directions to a register;     |                |
// |                        |                | BASE: each empty square tried |                |
// | Evaluate               | lanes, inline; | LANES: lanes, inline;         | lanes, inline  |
// |                        | AVX2: AVX2,    | AVX2_LANES: AVX2, inline;     |                |
// |                        | inline         | BASE: a call, lanes if SSE2,  |                |
// |                        |                | else                          |                |
// |                        |                | cell by cell                  |                |
// | flip set's bit count   | fields; AVX2:  | LANES: fields and a byte sum; | one popcnt     |
// |                        | popcnt         | AVX2_LANES: four 32-bit       |                |
// |                        |                | popcnts; BASE: fields         |                |
//
// "SIMD": the SSE2 forms compiled with -msimd128 -msse2, each intrinsic one or a few
// WebAssembly SIMD instructions. The 32-bit module must run on any processor with MMX,
// so it asks the processor for SSE2 once, when it is loaded (board/ProcessorForms.cpp), and its
// SSE2 forms are compiled for SSE2 by a target attribute, never by a build flag.

namespace orvane {

// Whether an operation on a 64-bit set of squares takes one instruction and one register:
// on 64-bit targets, and in WebAssembly, whose addresses are 32 bits wide but whose
// integers go to 64 bits (the engine that runs it keeps an i64 in one 64-bit register on
// every processor it is built for). In 32-bit x86 code every such operation takes two or
// more instructions and a register pair, and the registers run out: there ApplyMove is
// the per-direction scan, and the searches hold their sets in SSE2 registers instead (the
// LANES node form, below) or, without SSE2, the midgame tries each empty square instead of
// finding the legal ones as a set.
#if defined(__wasm__)
inline constexpr bool SQUARE_SETS_FIT_IN_REGISTERS = true;
#else
inline constexpr bool SQUARE_SETS_FIT_IN_REGISTERS = sizeof(std::uintptr_t) >= sizeof(uint64_t);
#endif

// Whether a call through a table of functions is checked at every call (the index against
// the table's size, the function's type against the call's): so in WebAssembly, where one
// direct call and a jump on the square cost less.
#if defined(__wasm__)
inline constexpr bool TABLE_CALLS_ARE_CHECKED = true;
#else
inline constexpr bool TABLE_CALLS_ARE_CHECKED = false;
#endif

// Whether turning the board upside down (a byte swap) costs less than looking upward on
// it: so where a byte swap is one instruction (x86). WebAssembly has none, and its byte
// swap is built of a dozen shifts and masks, but it counts leading zeros in one.
#if defined(__wasm__)
inline constexpr bool TURNING_IS_CHEAP = false;
#else
inline constexpr bool TURNING_IS_CHEAP = true;
#endif

// Whether every atomic store is also a full fence: so in WebAssembly, whose atomic stores are
// all sequentially consistent (an exchange on x86-64), where a plain store would do on the
// processors themselves. There the think publishes its node count every NODES_PER_PUBLISH
// nodes and at each of its other reports instead of at every node (search/ThinkRecord.h).
#if defined(__wasm__)
inline constexpr bool ATOMIC_STORES_ARE_FENCES = true;
#else
inline constexpr bool ATOMIC_STORES_ARE_FENCES = false;
#endif

}  // namespace orvane

// Whether the SSE2 forms are built (ORVANE_SSE2_FORMS), and whether the processor is asked
// for SSE2 when the module loads (ORVANE_SSE2_ASKED_AT_LOAD) rather than known to have it
// when the module is built. ORVANE_SSE2_TARGET precedes each SSE2 form: the attribute that
// compiles it for SSE2 where it is asked for, nothing where the whole build has it. An
// #include and an attribute have no constexpr form, hence the macros. ORVANE_SSE2_ENTRY
// marks where code that knows nothing of SSE2 calls a search compiled for it: a 32-bit
// Windows thread's stack is aligned to 4 bytes, not the 16 that SSE2 values spilled to it
// need, so the entry aligns it again.
//   - x86-64: every processor has SSE2.
//   - 32-bit x86 with GCC: built, asked at load (the SSE2 forms need GCC's target
//     attribute).
//   - WebAssembly with SIMD (-msimd128 -msse2): built; a browser without SIMD refuses the
//     whole module, so nothing is asked.
#if defined(__x86_64__) || (defined(__SSE2__) && !defined(__i386__))
#define ORVANE_SSE2_FORMS 1
#define ORVANE_SSE2_TARGET
#define ORVANE_SSE2_ENTRY
#elif defined(__i386__) && defined(__GNUC__) && !defined(__clang__)
#define ORVANE_SSE2_FORMS 1
#define ORVANE_SSE2_ASKED_AT_LOAD 1
#define ORVANE_SSE2_TARGET [[gnu::target("sse2")]]
#define ORVANE_SSE2_ENTRY [[gnu::target("sse2"), gnu::force_align_arg_pointer]]
#endif

// Whether the AVX2 forms are built (ORVANE_AVX2_FORMS): on x86 wherever the SSE2 forms are,
// always asked for when the module loads (the processor by CPUID, the system by XGETBV,
// whether it saves the 256-bit registers). ORVANE_AVX2_TARGET compiles a form for AVX2 and
// the bit count instruction (and all they imply: SSSE3's byte shuffle, SSE4.1's tests);
// ORVANE_AVX2_ENTRY is ORVANE_SSE2_ENTRY's counterpart, the 32-bit entry aligning the stack
// again (to the 32 bytes a 256-bit value spilled to it needs, which GCC keeps from there).
#if defined(__x86_64__)
#define ORVANE_AVX2_FORMS 1
#define ORVANE_AVX2_TARGET [[gnu::target("avx2,popcnt")]]
#define ORVANE_AVX2_ENTRY [[gnu::target("avx2,popcnt")]]
#elif defined(ORVANE_SSE2_ASKED_AT_LOAD)
#define ORVANE_AVX2_FORMS 1
#define ORVANE_AVX2_TARGET [[gnu::target("avx2,popcnt")]]
#define ORVANE_AVX2_ENTRY [[gnu::target("avx2,popcnt"), gnu::force_align_arg_pointer]]
#endif

// Whether the forms written in WebAssembly SIMD's own operations (wasm_simd128.h) are built
// (ORVANE_WASM_SIMD_FORMS): where the SSE2 form, compiled to WebAssembly, takes operations
// that the engine running it builds of several instructions (a byte compare for "not equal",
// an arbitrary byte shuffle, whose constant it builds anew at each use).
#if defined(__wasm_simd128__)
#define ORVANE_WASM_SIMD_FORMS 1
#endif

namespace orvane {

// Whether the SSE2 forms may run.
#if defined(ORVANE_SSE2_ASKED_AT_LOAD)
extern const bool ProcessorHasSse2;
#elif defined(ORVANE_SSE2_FORMS)
inline constexpr bool ProcessorHasSse2 = true;
#else
inline constexpr bool ProcessorHasSse2 = false;
#endif

// The forms of a search node (the midgame search's and the solver's), widest last, each
// compiled whole for its instruction set (a target attribute) and chosen when a search
// starts:
//   - BASE, on every target: the sets of squares in general registers (on 32-bit x86 as
//     pairs of 32-bit halves), the SSE2 pieces of the board taken where ProcessorHasSse2;
//   - LANES, where the SSE2 forms are built: every set of the search held in an SSE2
//     register beside itself turned half a turn (board/SquarePairs.h), so that 64-bit
//     arithmetic is one instruction on 32-bit x86 too. The 32-bit module's form when the
//     processor has SSE2; built and tested on x86-64 as well, where BASE is faster;
//   - AVX2_LANES, where the AVX2 forms are built: the pairs of LANES, worked on with AVX2
//     (board/SquarePairsByAvx2.h): the four rays of a flip set in two 256-bit registers,
//     the half turn by byte shuffles, the legal-move set two directions to a register, the
//     child board written 32 squares at a time. The 32-bit module's form when the processor
//     and the system run AVX2; built and tested on x86-64 as well, where AVX2 is faster;
//   - AVX2, x86-64: the hardware bit count and the child board written 32 squares at a
//     time. An AVX-512 form (the child board by one masked blend of 64 bytes, or two of
//     32) ran no faster and was left out.
enum class NodeForm : int32_t { BASE, LANES, AVX2_LANES, AVX2 };
inline constexpr NodeForm NODE_FORMS[] = {NodeForm::BASE, NodeForm::LANES, NodeForm::AVX2_LANES,
                                          NodeForm::AVX2};

constexpr const char* NodeFormName(NodeForm form) {
    switch (form) {
        case NodeForm::BASE:
            return "base";
        case NodeForm::LANES:
            return "lanes";
        case NodeForm::AVX2_LANES:
            return "avx2-lanes";
        case NodeForm::AVX2:
            return "avx2";
    }
    return "?";
}

constexpr bool BuildHasNodeForm(NodeForm form) {
    switch (form) {
        case NodeForm::BASE:
            return true;
        case NodeForm::LANES:
#if defined(ORVANE_SSE2_FORMS)
            return true;
#else
            return false;
#endif
        case NodeForm::AVX2_LANES:
#if defined(ORVANE_AVX2_FORMS)
            return true;
#else
            return false;
#endif
        case NodeForm::AVX2:
#if defined(__x86_64__)
            return true;
#else
            return false;
#endif
    }
    return false;
}

// The widest form of this build that the processor runs, asked once when the module loads.
extern const NodeForm WidestNodeForm;

// Whether this build has `form` and the processor runs it: every form up to the widest (each
// form's processors run every narrower one).
inline bool NodeFormRunsHere(NodeForm form) {
    return BuildHasNodeForm(form) && form <= WidestNodeForm;
}

// The form the searches take: WidestNodeForm unless a test has chosen another that the
// processor runs, to check it.
extern NodeForm ChosenNodeForm;

}  // namespace orvane
