#pragma once

#include <cstdint>
#include <cstring>

#include "board/Board.h"
#include "board/WideRegisters.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane {

// The squares where a side may move, as one bit per square (bit s for square s), so that
// the midgame loop calls ApplyMove only for moves that it will play. The set is exactly
// the squares where ApplyMove would flip something.

// The discs of each colour of a board as bit sets.
struct DiscBits {
    uint64_t own;
    uint64_t opponent;
};

#if defined(__SSE2__)
// SSE2 belongs to every x86-64 processor: sixteen squares at a time, one byte compare
// and one mask extraction per colour.
inline DiscBits DiscBitsOf(const int8_t* board, Side side) {
    const __m128i own = _mm_set1_epi8(static_cast<char>(side));
    const __m128i opponent = _mm_set1_epi8(static_cast<char>(-side));
    DiscBits bits{0, 0};
    for (int32_t offset = 0; offset < BOARD_SQUARES; offset += 16) {
        const __m128i squares = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + offset));
        const auto own16 = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(squares, own)));
        const auto opponent16 =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(squares, opponent)));
        bits.own |= uint64_t{own16} << offset;
        bits.opponent |= uint64_t{opponent16} << offset;
    }
    return bits;
}
#else
// Eight squares at a time: a disc's byte has its low bit set (0x01 or 0xFF), a -1 disc
// also its sign bit; one multiplication gathers the low bits of the eight bytes into the
// top byte, byte i to bit 56 + i, without carries.
inline DiscBits DiscBitsOf(const int8_t* board, Side side) {
    constexpr uint64_t LOW_BITS = 0x0101010101010101;
    constexpr uint64_t GATHER = 0x0102040810204080;
    uint64_t black = 0;
    uint64_t white = 0;
    for (int32_t offset = 0; offset < BOARD_SQUARES; offset += 8) {
        uint64_t word;
        std::memcpy(&word, board + offset, sizeof word);
        const uint64_t discs = word & LOW_BITS;
        const uint64_t whites = (word >> 7) & LOW_BITS;
        black |= (((discs ^ whites) * GATHER) >> 56) << offset;
        white |= ((whites * GATHER) >> 56) << offset;
    }
    return side > 0 ? DiscBits{black, white} : DiscBits{white, black};
}
#endif

// Shifts a bit set one step in a direction: by STEP squares towards higher squares when
// STEP > 0, towards lower ones when STEP < 0.
template <int32_t STEP>
constexpr uint64_t Shifted(uint64_t bits) {
    if constexpr (STEP > 0) {
        return bits << STEP;
    } else {
        return bits >> -STEP;
    }
}

// The squares reached from an own disc by stepping STEP over one to six discs of `runs`:
// those where a move captures back towards -STEP. `runs` holds the opponent's discs that
// may lie inside such a run; for a step with a sideways part it leaves out columns 0 and
// 7, so that no run wraps from one row into the next. Runs of one and two are found step
// by step, then lengthened two squares at a time through pairs of neighbouring run discs.
template <int32_t STEP>
constexpr uint64_t SquaresBeyondRuns(uint64_t own, uint64_t runs) {
    uint64_t run = Shifted<STEP>(own) & runs;
    run |= Shifted<STEP>(run) & runs;
    const uint64_t pairs = runs & Shifted<STEP>(runs);
    run |= Shifted<2 * STEP>(run) & pairs;
    run |= Shifted<2 * STEP>(run) & pairs;
    return Shifted<STEP>(run);
}

// The empty squares where `own` captures at least one disc of `opponent`.
constexpr uint64_t LegalMoveBits(uint64_t own, uint64_t opponent) {
    constexpr uint64_t INNER_COLUMNS = 0x7E7E7E7E7E7E7E7E;
    const uint64_t inner = opponent & INNER_COLUMNS;
    const uint64_t reached = SquaresBeyondRuns<1>(own, inner) | SquaresBeyondRuns<-1>(own, inner) |
                             SquaresBeyondRuns<8>(own, opponent) |
                             SquaresBeyondRuns<-8>(own, opponent) |
                             SquaresBeyondRuns<7>(own, inner) | SquaresBeyondRuns<-7>(own, inner) |
                             SquaresBeyondRuns<9>(own, inner) | SquaresBeyondRuns<-9>(own, inner);
    return reached & ~(own | opponent);
}

// The squares of `board` where `side` may move.
inline uint64_t LegalMoveBits(const int8_t* board, Side side) {
    const DiscBits discs = DiscBitsOf(board, side);
    return LegalMoveBits(discs.own, discs.opponent);
}

// Whether finding the legal squares costs less than trying the squares one by one: so
// where sets of squares fit in registers (64-bit targets, WebAssembly), not in 32-bit
// x86 code.
inline constexpr bool LEGAL_MOVE_BITS_ARE_CHEAP = SQUARE_SETS_FIT_IN_REGISTERS;

}  // namespace orvane
