#pragma once

#include <cstdint>

namespace orvane {

// Whether an operation on a 64-bit set of squares takes one instruction and one register:
// on 64-bit targets, and in WebAssembly, whose addresses are 32 bits wide but whose
// integers go to 64 bits (the engine that runs it keeps an i64 in one 64-bit register on
// every processor it is built for). In 32-bit x86 code every such operation takes two or
// more instructions and a register pair, and the registers run out.
#if defined(__wasm__)
inline constexpr bool SQUARE_SETS_FIT_IN_REGISTERS = true;
#else
inline constexpr bool SQUARE_SETS_FIT_IN_REGISTERS = sizeof(std::uintptr_t) >= sizeof(uint64_t);
#endif

}  // namespace orvane
