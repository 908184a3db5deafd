#pragma once

#include <bit>
#include <cstdint>

#include "board/Board.h"
#include "board/DiscMasks.h"
#include "board/FlipSet.h"
#include "board/LegalMoves.h"
#include "board/MovedBoard.h"
#include "board/SquarePairs.h"
#include "board/SquarePairsByAvx2.h"
#include "board/TargetForms.h"

namespace orvane {

// What a search node of form FORM (TargetForms.h) keeps of its position besides the board:
// the discs of the side to move and of its opponent, as the form holds sets of squares, and
// the few things a search does with them. A child's discs are made from the parent's and the
// move's flips in three operations, so only the root reads a board.
template <NodeForm FORM>
struct NodeDiscs {
    using Flips = uint64_t;
    DiscMasks masks;

    static NodeDiscs Of(Side side, const int8_t* board) { return {DiscMasksOf(side, board)}; }
    uint64_t LegalSquares() const { return LegalMoveBits(masks.own, masks.opponent); }
    Flips FlipsAt(int32_t square) const { return FlipSet(masks, square); }
    static bool NoFlips(Flips flips) { return flips == 0; }
    // The forms built for AVX2 count with one instruction (every processor with AVX2 has
    // it); the others by fields.
    static int32_t FlipCount(Flips flips) {
        if constexpr (FORM == NodeForm::AVX2) return std::popcount(flips);
        return SquareCount(flips);
    }
    static void WriteMoved(int8_t* to, const int8_t* from, Side side, Flips flips, int32_t square) {
        WriteMovedBoardIn<FORM>(to, from, side, flips | SquareBit(square));
    }
#if defined(__x86_64__)
    // The board WriteMoved writes, in two registers (squares 0-31, 32-63): the AVX2 form's.
    [[gnu::target("avx2")]] static void MovedBoard(const int8_t* from, Side side, Flips flips,
                                                   int32_t square, __m256i (&halves)[2]) {
        MovedBoardByAvx2(from, side, flips | SquareBit(square), halves);
    }
#endif
#if defined(ORVANE_WASM_SIMD_FORMS)
    // The same in four WebAssembly SIMD values (squares 0-15, 16-31, 32-47, 48-63).
    static void MovedBoard(const int8_t* from, Side side, Flips flips, int32_t square,
                           v128_t (&quarters)[4]) {
        MovedBoardBySimd128(from, side, flips | SquareBit(square), quarters);
    }
#endif
    // The mover's discs after its move on `square` flipping `flips`; Turned gives the
    // opponent's view.
    NodeDiscs After(Flips flips, int32_t square) const {
        return {{masks.own | flips | SquareBit(square), masks.opponent & ~flips}};
    }
    NodeDiscs Turned() const {
        return {{masks.opponent, masks.own}};
    }
};

#if defined(ORVANE_SSE2_FORMS)
// The form with every set a pair in an SSE2 register (SquarePairs.h), for the 32-bit
// target, whose general registers hold a 64-bit set only as two halves.
template <>
struct NodeDiscs<NodeForm::LANES> {
    // The flip set in its two parts (FlipLanesAt): legality and the count need no more, and
    // the last square of the solver asks nothing else; the child's board and discs join them.
    using Flips = __m128i;
    DiscPairs pairs;

    ORVANE_SSE2_TARGET static NodeDiscs Of(Side side, const int8_t* board) {
        return {DiscPairsOf(DiscMasksOf(side, board))};
    }
    ORVANE_SSE2_TARGET uint64_t LegalSquares() const { return LegalMoveBitsOf(pairs); }
    ORVANE_SSE2_TARGET Flips FlipsAt(int32_t square) const { return FlipLanesAt(pairs, square); }
    ORVANE_SSE2_TARGET static bool NoFlips(Flips flips) { return IsEmptyPair(flips); }
    ORVANE_SSE2_TARGET static int32_t FlipCount(Flips flips) { return SquareCountOfLanes(flips); }
    ORVANE_SSE2_TARGET static void WriteMoved(int8_t* to, const int8_t* from, Side side,
                                              Flips flips, int32_t square) {
        WriteMovedBoardByPair(to, from, side,
                              _mm_or_si128(JoinedLanes(flips), SquareBitPair(square)));
    }
    ORVANE_SSE2_TARGET NodeDiscs After(Flips flips, int32_t square) const {
        const __m128i joined = JoinedLanes(flips);
        return {{_mm_or_si128(pairs.own, _mm_or_si128(joined, SquareBitPair(square))),
                 _mm_andnot_si128(joined, pairs.opponent)}};
    }
    ORVANE_SSE2_TARGET NodeDiscs Turned() const { return {{pairs.opponent, pairs.own}}; }
};
#endif

#if defined(ORVANE_AVX2_FORMS)
// The same pairs worked on with AVX2 (SquarePairsByAvx2.h).
template <>
struct NodeDiscs<NodeForm::AVX2_LANES> {
    using Flips = __m128i;
    DiscPairs pairs;

    ORVANE_AVX2_TARGET static NodeDiscs Of(Side side, const int8_t* board) {
        return {DiscPairsOf(DiscMasksOf(side, board))};
    }
    ORVANE_AVX2_TARGET uint64_t LegalSquares() const { return LegalMoveBitsByAvx2(pairs); }
    ORVANE_AVX2_TARGET Flips FlipsAt(int32_t square) const {
        return FlipLanesByAvx2(pairs, square);
    }
    ORVANE_AVX2_TARGET static bool NoFlips(Flips flips) { return IsEmptyPairByTest(flips); }
    ORVANE_AVX2_TARGET static int32_t FlipCount(Flips flips) {
        return SquareCountOfLanesByPopcnt(flips);
    }
    ORVANE_AVX2_TARGET static void WriteMoved(int8_t* to, const int8_t* from, Side side,
                                              Flips flips, int32_t square) {
        WriteMovedBoardByPairAvx2(
            to, from, side, _mm_or_si128(JoinedLanesByShuffles(flips), SquareBitPair(square)));
    }
    ORVANE_AVX2_TARGET static void MovedBoard(const int8_t* from, Side side, Flips flips,
                                              int32_t square, __m256i (&halves)[2]) {
        MovedBoardByPairAvx2(
            from, side, _mm_or_si128(JoinedLanesByShuffles(flips), SquareBitPair(square)), halves);
    }
    ORVANE_AVX2_TARGET NodeDiscs After(Flips flips, int32_t square) const {
        const __m128i joined = JoinedLanesByShuffles(flips);
        return {{_mm_or_si128(pairs.own, _mm_or_si128(joined, SquareBitPair(square))),
                 _mm_andnot_si128(joined, pairs.opponent)}};
    }
    ORVANE_AVX2_TARGET NodeDiscs Turned() const { return {{pairs.opponent, pairs.own}}; }
};
#endif

}  // namespace orvane
