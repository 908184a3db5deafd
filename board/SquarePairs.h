#pragma once

#include <array>
#include <cstdint>

#include "board/Board.h"
#include "board/DiscMasks.h"
#include "board/TargetForms.h"

#if defined(ORVANE_SSE2_FORMS)
#include <emmintrin.h>
#endif

// Square sets in SSE2 registers, for targets whose general registers are too few or too
// narrow for 64-bit sets (TargetForms.h). Each register holds a set twice: as it stands in
// the low 64-bit lane and turned half a turn in the high one (square s there is 63 - s). A
// direction towards lower squares is then the opposite direction, towards higher ones, in
// the high lane, so every direction is looked along by the same lowest-bit arithmetic, two
// directions to an instruction, and nothing scans for a highest bit. Union, intersection and
// complement keep a pair a pair, so a search may hand pairs down its tree and turn a set
// only where lanes are combined.

namespace orvane {

// `set` turned half a turn: square s becomes 63 - s.
constexpr uint64_t TurnedHalfWay(uint64_t set) {
    uint64_t turned = 0;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if ((set >> square) & 1) turned |= SquareBit(BOARD_SQUARES - 1 - square);
    }
    return turned;
}

// The rays from each square along the four directions towards higher squares (right, down
// and left, down, down and right), and in the high lane the rays of the opposite directions
// turned half a turn: the lanes of one entry, low then high, for each square and direction.
struct RayPairs {
    std::array<std::array<std::array<uint64_t, 2>, 4>, BOARD_SQUARES> lanes;
};

constexpr uint64_t RayFrom(int32_t square, int32_t rowStep, int32_t columnStep) {
    uint64_t ray = 0;
    int32_t row = square / BOARD_WIDTH + rowStep;
    int32_t column = square % BOARD_WIDTH + columnStep;
    while (row >= 0 && row < BOARD_WIDTH && column >= 0 && column < BOARD_WIDTH) {
        ray |= SquareBit(row * BOARD_WIDTH + column);
        row += rowStep;
        column += columnStep;
    }
    return ray;
}

constexpr RayPairs MakeRayPairs() {
    constexpr int32_t STEPS[4][2] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}};  // row, column
    RayPairs rays{};
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        for (int32_t d = 0; d < 4; ++d) {
            rays.lanes[square][d][0] = RayFrom(square, STEPS[d][0], STEPS[d][1]);
            rays.lanes[square][d][1] = TurnedHalfWay(RayFrom(square, -STEPS[d][0], -STEPS[d][1]));
        }
    }
    return rays;
}

// Each square's bit as a pair.
struct SquareBitPairs {
    std::array<std::array<uint64_t, 2>, BOARD_SQUARES> lanes;
};

constexpr SquareBitPairs MakeSquareBitPairs() {
    SquareBitPairs bits{};
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        bits.lanes[square] = {SquareBit(square), TurnedHalfWay(SquareBit(square))};
    }
    return bits;
}

alignas(16) inline constexpr RayPairs RAY_PAIRS = MakeRayPairs();
alignas(16) inline constexpr SquareBitPairs SQUARE_BIT_PAIRS = MakeSquareBitPairs();

#if defined(ORVANE_SSE2_FORMS)

// Both sides' discs as pairs.
struct DiscPairs {
    __m128i own;
    __m128i opponent;
};

ORVANE_SSE2_TARGET inline __m128i SquareBitPair(int32_t square) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(SQUARE_BIT_PAIRS.lanes[square].data()));
}

// All 128 bits in the opposite order: each lane turned half a turn, and the lanes swapped.
ORVANE_SSE2_TARGET inline __m128i Reversed(__m128i x) {
    const __m128i ones = _mm_set1_epi8(0x55);
    const __m128i twos = _mm_set1_epi8(0x33);
    const __m128i fours = _mm_set1_epi8(0x0F);
    // The bits of each byte reversed ...
    x = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 1), ones),
                     _mm_slli_epi16(_mm_and_si128(x, ones), 1));
    x = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 2), twos),
                     _mm_slli_epi16(_mm_and_si128(x, twos), 2));
    x = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(x, 4), fours),
                     _mm_slli_epi16(_mm_and_si128(x, fours), 4));
    // ... then the sixteen bytes: the four 32-bit words, the halves of each, the bytes of each
    // half.
    x = _mm_shuffle_epi32(x, _MM_SHUFFLE(0, 1, 2, 3));
    x = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(2, 3, 0, 1)),
                            _MM_SHUFFLE(2, 3, 0, 1));
    return _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
}

// The pair of `set`.
ORVANE_SSE2_TARGET inline __m128i PairOf(uint64_t set) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&set));
    // Reversed puts the low lane, turned, in the high one, and leaves a zero low lane.
    return _mm_or_si128(low, Reversed(low));
}

// The set a pair holds (its low lane).
ORVANE_SSE2_TARGET inline uint64_t SetOf(__m128i pair) {
    uint64_t set;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&set), pair);
    return set;
}

// A pair made of a set in the low lane and a set already turned in the high one: the union
// of the two, as a pair.
ORVANE_SSE2_TARGET inline __m128i JoinedLanes(__m128i lanes) {
    return _mm_or_si128(lanes, Reversed(lanes));
}

ORVANE_SSE2_TARGET inline DiscPairs DiscPairsOf(DiscMasks masks) {
    return {PairOf(masks.own), PairOf(masks.opponent)};
}

ORVANE_SSE2_TARGET inline bool IsEmptyPair(__m128i pair) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(pair, _mm_setzero_si128())) == 0xFFFF;
}

// The discs a move on the empty `square` flips, in two parts: in the low lane those of the
// directions towards higher squares, in the high lane those of the other four, turned; both
// empty when the move is illegal. JoinedLanes makes them the pair of the flip set. Along each
// ray the run of opponent discs ends at the nearest square without one, the lowest bit of
// those squares (x & -x, 64-bit lanes); the run is the part of the ray below it when that
// square holds an own disc. The same discs FlipSet finds.
ORVANE_SSE2_TARGET inline __m128i FlipLanesAt(DiscPairs discs, int32_t square) {
    const __m128i* const rays = reinterpret_cast<const __m128i*>(RAY_PAIRS.lanes[square].data());
    const __m128i one = _mm_set1_epi64x(1);
    __m128i flips = _mm_setzero_si128();
    for (int32_t d = 0; d < 4; ++d) {
        const __m128i ray = _mm_load_si128(rays + d);
        const __m128i ends = _mm_andnot_si128(discs.opponent, ray);
        const __m128i nearest = _mm_and_si128(ends, _mm_sub_epi64(_mm_setzero_si128(), ends));
        const __m128i closing = _mm_and_si128(nearest, discs.own);
        // closing - 1 is the ray below the closing disc; with no closing disc it is all ones,
        // the only case with the top bit set, and the run is then nothing.
        const __m128i below = _mm_sub_epi64(closing, one);
        const __m128i none = _mm_shuffle_epi32(_mm_srai_epi32(below, 31), _MM_SHUFFLE(3, 3, 1, 1));
        flips = _mm_or_si128(flips, _mm_andnot_si128(none, _mm_and_si128(below, ray)));
    }
    return flips;
}

// The flip set of a move on `square`, as a pair.
ORVANE_SSE2_TARGET inline __m128i FlipPairAt(DiscPairs discs, int32_t square) {
    return JoinedLanes(FlipLanesAt(discs, square));
}

// The number of squares in both lanes together, by fields, then one sum of the bytes of
// each lane: the size of the flip set from its two parts (FlipLanesAt), which no square
// belongs to twice, without joining them.
ORVANE_SSE2_TARGET inline int32_t SquareCountOfLanes(__m128i lanes) {
    __m128i x = lanes;
    x = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi16(x, 1), _mm_set1_epi8(0x55)));
    const __m128i twos = _mm_set1_epi8(0x33);
    x = _mm_add_epi8(_mm_and_si128(x, twos), _mm_and_si128(_mm_srli_epi16(x, 2), twos));
    x = _mm_and_si128(_mm_add_epi8(x, _mm_srli_epi16(x, 4)), _mm_set1_epi8(0x0F));
    const __m128i sums = _mm_sad_epu8(x, _mm_setzero_si128());
    return _mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_unpackhi_epi64(sums, sums)));
}

// The squares reached from an own disc by stepping STEP (> 0) over one to six discs of
// `runs`, in both lanes: as SquaresBeyondRuns in LegalMoves.h.
template <int32_t STEP>
ORVANE_SSE2_TARGET inline __m128i PairBeyondRuns(__m128i own, __m128i runs) {
    __m128i run = _mm_and_si128(_mm_slli_epi64(own, STEP), runs);
    run = _mm_or_si128(run, _mm_and_si128(_mm_slli_epi64(run, STEP), runs));
    const __m128i pairs = _mm_and_si128(runs, _mm_slli_epi64(runs, STEP));
    run = _mm_or_si128(run, _mm_and_si128(_mm_slli_epi64(run, 2 * STEP), pairs));
    run = _mm_or_si128(run, _mm_and_si128(_mm_slli_epi64(run, 2 * STEP), pairs));
    return _mm_slli_epi64(run, STEP);
}

// The empty squares where the side of `discs.own` captures at least one disc (LegalMoveBits).
ORVANE_SSE2_TARGET inline uint64_t LegalMoveBitsOf(DiscPairs discs) {
    const __m128i inner = _mm_and_si128(discs.opponent, _mm_set1_epi8(0x7E));
    const __m128i reached = _mm_or_si128(
        _mm_or_si128(PairBeyondRuns<1>(discs.own, inner), PairBeyondRuns<7>(discs.own, inner)),
        _mm_or_si128(PairBeyondRuns<8>(discs.own, discs.opponent),
                     PairBeyondRuns<9>(discs.own, inner)));
    const __m128i empty = _mm_andnot_si128(_mm_or_si128(discs.own, discs.opponent), reached);
    return SetOf(JoinedLanes(empty));
}

#endif

}  // namespace orvane
