#pragma once

#include <cstdint>

#include "board/Board.h"
#include "board/SquarePairs.h"
#include "board/TargetForms.h"

#if defined(ORVANE_AVX2_FORMS)
#include <immintrin.h>
#endif

// The routines of SquarePairs.h on the same pairs (a set in the low lane, the set turned half
// a turn in the high one), for processors with AVX2: the two pairs of rays of a flip set side
// by side in a 256-bit register, the half turn by byte shuffles, the legal-move set two
// directions to a register by shifts of their own per lane, the child board 32 squares at a
// time. Each gives what its SquarePairs.h counterpart gives.

namespace orvane {

#if defined(ORVANE_AVX2_FORMS)

// A pair in both halves of a 256-bit register.
ORVANE_AVX2_TARGET inline __m256i PairTwice(__m128i pair) {
    return _mm256_broadcastsi128_si256(pair);
}

// Reversed (all 128 bits in the opposite order) by three byte shuffles: the sixteen bytes
// reversed, then each byte's bits by looking up its two halves, each half reversed and moved
// to the other.
ORVANE_AVX2_TARGET inline __m128i ReversedByShuffles(__m128i x) {
    const __m128i bytesReversed =
        _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    // Entry n of each: n's four bits reversed, moved to the high half or to the low half.
    const __m128i lowHalfReversed = _mm_set_epi64x(static_cast<int64_t>(0xF070B030D0509010),
                                                   static_cast<int64_t>(0xE060A020C0408000));
    const __m128i highHalfReversed = _mm_set_epi64x(0x0F070B030D050901, 0x0E060A020C040800);
    const __m128i fours = _mm_set1_epi8(0x0F);
    x = _mm_shuffle_epi8(x, bytesReversed);
    const __m128i low = _mm_and_si128(x, fours);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(x, 4), fours);
    return _mm_or_si128(_mm_shuffle_epi8(lowHalfReversed, low),
                        _mm_shuffle_epi8(highHalfReversed, high));
}

// JoinedLanes.
ORVANE_AVX2_TARGET inline __m128i JoinedLanesByShuffles(__m128i lanes) {
    return _mm_or_si128(lanes, ReversedByShuffles(lanes));
}

// IsEmptyPair, by one test.
ORVANE_AVX2_TARGET inline bool IsEmptyPairByTest(__m128i pair) {
    return _mm_testz_si128(pair, pair) != 0;
}

// FlipLanesAt with the rays of two directions to a register: each square's entry of
// RAY_PAIRS is four pairs of rays in a row, two registers' worth, and the discs stand twice
// beside them. The same lowest-bit rule, 64-bit lanes.
ORVANE_AVX2_TARGET inline __m128i FlipLanesByAvx2(DiscPairs discs, int32_t square) {
    const __m256i* const rays = reinterpret_cast<const __m256i*>(RAY_PAIRS.lanes[square].data());
    const __m256i own = PairTwice(discs.own);
    const __m256i opponent = PairTwice(discs.opponent);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i allOnes = _mm256_set1_epi64x(-1);
    __m256i flips = zero;
    for (int32_t half = 0; half < 2; ++half) {
        const __m256i ray = _mm256_loadu_si256(rays + half);
        const __m256i ends = _mm256_andnot_si256(opponent, ray);
        const __m256i nearest = _mm256_and_si256(ends, _mm256_sub_epi64(zero, ends));
        const __m256i closing = _mm256_and_si256(nearest, own);
        const __m256i none = _mm256_cmpeq_epi64(closing, zero);
        const __m256i below = _mm256_and_si256(_mm256_add_epi64(closing, allOnes), ray);
        flips = _mm256_or_si256(flips, _mm256_andnot_si256(none, below));
    }
    return _mm_or_si128(_mm256_castsi256_si128(flips), _mm256_extracti128_si256(flips, 1));
}

// SquareCountOfLanes by the hardware bit count, four 32-bit words (the 32-bit target counts
// no wider).
ORVANE_AVX2_TARGET inline int32_t SquareCountOfLanesByPopcnt(__m128i lanes) {
    return _mm_popcnt_u32(static_cast<uint32_t>(_mm_cvtsi128_si32(lanes))) +
           _mm_popcnt_u32(static_cast<uint32_t>(_mm_extract_epi32(lanes, 1))) +
           _mm_popcnt_u32(static_cast<uint32_t>(_mm_extract_epi32(lanes, 2))) +
           _mm_popcnt_u32(static_cast<uint32_t>(_mm_extract_epi32(lanes, 3)));
}

// PairBeyondRuns for two directions at once, STEPS[0] in the low half's lanes and STEPS[1]
// in the high half's, each shifted by its own count.
ORVANE_AVX2_TARGET inline __m256i PairsBeyondRuns(__m256i own, __m256i runs, __m256i steps) {
    const __m256i doubleSteps = _mm256_add_epi64(steps, steps);
    __m256i run = _mm256_and_si256(_mm256_sllv_epi64(own, steps), runs);
    run = _mm256_or_si256(run, _mm256_and_si256(_mm256_sllv_epi64(run, steps), runs));
    const __m256i pairs = _mm256_and_si256(runs, _mm256_sllv_epi64(runs, steps));
    run = _mm256_or_si256(run, _mm256_and_si256(_mm256_sllv_epi64(run, doubleSteps), pairs));
    run = _mm256_or_si256(run, _mm256_and_si256(_mm256_sllv_epi64(run, doubleSteps), pairs));
    return _mm256_sllv_epi64(run, steps);
}

// LegalMoveBitsOf, two directions to a register.
ORVANE_AVX2_TARGET inline uint64_t LegalMoveBitsByAvx2(DiscPairs discs) {
    const __m256i own = PairTwice(discs.own);
    const __m256i opponent = PairTwice(discs.opponent);
    const __m256i inner = _mm256_and_si256(opponent, _mm256_set1_epi8(0x7E));
    // Rightward and down-left, then down-right and downward: only the last one's runs cannot
    // wrap from one row into the next, and may hold discs of the edge columns.
    const __m256i wrapFree = _mm256_blend_epi32(inner, opponent, 0xF0);
    const __m256i reached =
        _mm256_or_si256(PairsBeyondRuns(own, inner, _mm256_setr_epi64x(1, 1, 7, 7)),
                        PairsBeyondRuns(own, wrapFree, _mm256_setr_epi64x(9, 9, 8, 8)));
    const __m128i both =
        _mm_or_si128(_mm256_castsi256_si128(reached), _mm256_extracti128_si256(reached, 1));
    const __m128i empty = _mm_andnot_si128(_mm_or_si128(discs.own, discs.opponent), both);
    return SetOf(JoinedLanesByShuffles(empty));
}

// WriteMovedBoardByPair 32 squares at a time: the low lane of `changed` in every 64-bit lane,
// each byte lane picking its byte of it and keeping its bit. The board after the move in two
// registers, squares 0-31 and 32-63, for a node that reads it there.
ORVANE_AVX2_TARGET inline void MovedBoardByPairAvx2(const int8_t* from, Side side, __m128i changed,
                                                    __m256i (&halves)[2]) {
    constexpr int32_t LANES = 32;
    const __m256i laneBit = _mm256_set1_epi64x(static_cast<int64_t>(0x8040201008040201));
    const __m256i byteOfBits[BOARD_SQUARES / LANES] = {
        _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                         2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3),
        _mm256_setr_epi8(4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5,  //
                         6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7)};
    const __m256i own = _mm256_set1_epi8(static_cast<char>(side));
    const __m256i bits = _mm256_broadcastq_epi64(changed);
    for (int32_t part = 0; part < BOARD_SQUARES / LANES; ++part) {
        const __m256i spread = _mm256_shuffle_epi8(bits, byteOfBits[part]);
        const __m256i mask = _mm256_cmpeq_epi8(_mm256_and_si256(spread, laneBit), laneBit);
        const __m256i before =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + LANES * part));
        halves[part] = _mm256_blendv_epi8(before, own, mask);
    }
}

ORVANE_AVX2_TARGET inline void WriteMovedBoardByPairAvx2(int8_t* to, const int8_t* from, Side side,
                                                         __m128i changed) {
    __m256i halves[2];
    MovedBoardByPairAvx2(from, side, changed, halves);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), halves[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + BOARD_SQUARES / 2), halves[1]);
}

#endif

}  // namespace orvane
