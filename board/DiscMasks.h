#pragma once

#include <cstdint>
#include <cstring>

#include "board/Board.h"
#include "board/TargetForms.h"

#if defined(ORVANE_SSE2_FORMS)
#include <emmintrin.h>
#endif

namespace orvane {

// A board seen as two sets of squares, bit n of each standing for square n: the discs of
// one side and those of its opponent. Rules that look along lines become a few operations
// on whole sets, with no branch on what the squares hold.
struct DiscMasks {
    uint64_t own;
    uint64_t opponent;
};

inline constexpr uint64_t SquareBit(int32_t square) {
    return uint64_t{1} << square;
}

// The masks of `board` for `side`, eight squares at a time: each byte is 1, 0 or 0xFF
// (-1), so its lowest bit says the square is taken and its highest that the disc is -1.
// Multiplying by GATHER moves bit 0 of byte k to bit 56 + k, with no carries between them.
inline DiscMasks DiscMasksByWords(Side side, const int8_t* board) {
    constexpr uint64_t LOW_BITS = 0x0101010101010101;
    constexpr uint64_t GATHER = 0x0102040810204080;
    uint64_t plus = 0;
    uint64_t minus = 0;
    for (int32_t row = 0; row < BOARD_WIDTH; ++row) {
        uint64_t word;
        std::memcpy(&word, board + BOARD_WIDTH * row, sizeof word);
        const uint64_t taken = word & LOW_BITS;
        const uint64_t negative = (word >> 7) & LOW_BITS;
        plus |= (((taken ^ negative) * GATHER) >> 56) << (BOARD_WIDTH * row);
        minus |= ((negative * GATHER) >> 56) << (BOARD_WIDTH * row);
    }
    return side > 0 ? DiscMasks{plus, minus} : DiscMasks{minus, plus};
}

#if defined(ORVANE_SSE2_FORMS)
// The same sixteen squares at a time: a byte comparison and the byte signs gathered into a
// 16-bit mask. The board may sit at any address.
ORVANE_SSE2_TARGET inline DiscMasks DiscMasksBySse2(Side side, const int8_t* board) {
    constexpr int32_t LANES = 16;
    const __m128i own = _mm_set1_epi8(static_cast<char>(side));
    const __m128i opponent = _mm_set1_epi8(static_cast<char>(-side));
    DiscMasks masks{0, 0};
    for (int32_t part = 0; part < BOARD_SQUARES / LANES; ++part) {
        const __m128i squares =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + LANES * part));
        const auto ownBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(squares, own)));
        const auto opponentBits =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(squares, opponent)));
        masks.own |= uint64_t{ownBits} << (LANES * part);
        masks.opponent |= uint64_t{opponentBits} << (LANES * part);
    }
    return masks;
}
#endif

// The masks of `board` for `side`: its discs are `own`, those of -side `opponent`.
inline DiscMasks DiscMasksOf(Side side, const int8_t* board) {
#if defined(ORVANE_SSE2_FORMS)
    if (ProcessorHasSse2) return DiscMasksBySse2(side, board);
#endif
    return DiscMasksByWords(side, board);
}

}  // namespace orvane
