#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "board/Board.h"
#include "board/TargetForms.h"
#include "eval/EvaluateInLanes.h"
#include "eval/PatternList.h"

#if defined(ORVANE_AVX2_FORMS)
#include <immintrin.h>
#endif

// Evaluate with AVX2: the lanes form (EvaluateInLanes.h) two rows to a register. Each
// 256-bit register holds rows 2k and 2k + 1 widened to sixteen 16-bit lanes, so every sum
// down the board takes four multiplications instead of eight, the rows' sign extension is
// one instruction per pair, and a diagonal's per-row shift is one byte shuffle per pair
// (the two rows of a register shift by different distances, which a shift of the whole
// register cannot do). The indices land in the lanes form's groups and lanes, so the
// look-ups and their sum are that form's. Built for x86 wherever the searches have an
// AVX2 node form; run only inside code compiled for AVX2, on a processor that has it.

#if defined(ORVANE_AVX2_FORMS)

namespace orvane {
namespace in_avx2 {

using in_lanes::ANTI_DIAGONALS;
using in_lanes::COLUMNS;
using in_lanes::CORNERS;
using in_lanes::DIAGONALS;
using in_lanes::LaneGroup;
using in_lanes::LaneShift;
using in_lanes::ROWS;

inline constexpr int32_t ROW_PAIRS = BOARD_WIDTH / 2;

// The byte shuffles that shift each row of a pair by its group's distance: byte j of a
// row's 16 takes byte j + 2 x shift, or zero (a set top bit) beyond the row.
struct RowShuffles {
    alignas(32) int8_t bytes[in_lanes::GROUP_COUNT][ROW_PAIRS][32];
};

inline constexpr RowShuffles SHUFFLES = [] {
    RowShuffles shuffles{};
    for (const LaneGroup group : {DIAGONALS, ANTI_DIAGONALS}) {
        for (int32_t pair = 0; pair < ROW_PAIRS; ++pair) {
            for (int32_t half = 0; half < 2; ++half) {
                const int32_t shift = LaneShift(group, 2 * pair + half);
                for (int32_t j = 0; j < 16; ++j) {
                    const int32_t from = j + 2 * shift;
                    shuffles.bytes[group][pair][16 * half + j] =
                        static_cast<int8_t>(from >= 0 && from < 16 ? from : -128);
                }
            }
        }
    }
    return shuffles;
}();

// The lanes form's weights of rows 2 x pair and 2 x pair + 1, one register.
ORVANE_AVX2_TARGET inline __m256i PairWeights(LaneGroup group, int32_t pair) {
    return _mm256_load_si256(
        reinterpret_cast<const __m256i*>(in_lanes::WEIGHTS.weights[group][2 * pair]));
}

ORVANE_AVX2_TARGET inline __m256i PairShuffle(LaneGroup group, int32_t pair) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(SHUFFLES.bytes[group][pair]));
}

// A group summed down the board, its two halves (the even rows' and the odd rows') not
// yet added; a diagonal group's rows shifted first.
template <LaneGroup GROUP>
ORVANE_AVX2_TARGET inline __m256i SummedDownInHalves(const __m256i (&pairs)[ROW_PAIRS]) {
    __m256i sum = _mm256_setzero_si256();
    for (int32_t pair = 0; pair < ROW_PAIRS; ++pair) {
        __m256i rows = pairs[pair];
        if constexpr (GROUP != COLUMNS) rows = _mm256_shuffle_epi8(rows, PairShuffle(GROUP, pair));
        sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(rows, PairWeights(GROUP, pair)));
    }
    return sum;
}

// Two groups summed in halves, their halves added: a's in the low 128 bits, b's in the high.
ORVANE_AVX2_TARGET inline __m256i HalvesAdded(__m256i a, __m256i b) {
    return _mm256_add_epi16(_mm256_permute2x128_si256(a, b, 0x20),
                            _mm256_permute2x128_si256(a, b, 0x31));
}

// The row indices, lane r for row r: each row's multiply-adds summed across its lanes by
// packs and multiply-adds with ones. Every partial sum is a sum of weights, within 16
// bits, so the saturating packs never clip.
ORVANE_AVX2_TARGET inline __m128i RowIndices(const __m256i (&pairs)[ROW_PAIRS]) {
    const __m256i ones = _mm256_set1_epi16(1);
    __m256i products[ROW_PAIRS];
    for (int32_t pair = 0; pair < ROW_PAIRS; ++pair)
        products[pair] = _mm256_madd_epi16(pairs[pair], PairWeights(ROWS, pair));
    // Each step packs two registers within each 128-bit half and sums neighbouring lanes;
    // the low halves hold the even rows, in order 0, 2, 4, 6 at the end, the high halves
    // the odd ones.
    const __m256i rows0123 = _mm256_madd_epi16(_mm256_packs_epi32(products[0], products[1]), ones);
    const __m256i rows4567 = _mm256_madd_epi16(_mm256_packs_epi32(products[2], products[3]), ones);
    const __m256i sums = _mm256_madd_epi16(_mm256_packs_epi32(rows0123, rows4567), ones);
    const __m256i words = _mm256_packs_epi32(sums, sums);
    return _mm_unpacklo_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

// The corner blocks, lanes as the lanes form places them: rows 0 and 1 (one register)
// and rows 6 and 7 multiplied and added along pairs of columns, each row pair's halves
// added.
ORVANE_AVX2_TARGET inline __m128i CornerIndices(const __m256i (&pairs)[ROW_PAIRS]) {
    const __m256i packed = _mm256_packs_epi32(
        _mm256_madd_epi16(pairs[0], PairWeights(CORNERS, 0)),
        _mm256_madd_epi16(pairs[ROW_PAIRS - 1], PairWeights(CORNERS, ROW_PAIRS - 1)));
    return _mm_add_epi16(_mm256_castsi256_si128(packed), _mm256_extracti128_si256(packed, 1));
}

// The table entry of every pattern of the list, as in_lanes::ComputeEntries writes them,
// from the rows widened in pairs.
ORVANE_AVX2_TARGET inline void ComputeEntriesOfPairs(const __m256i (&pairs)[ROW_PAIRS],
                                                     in_lanes::LaneEntries& entries) {
    const __m256i centre = _mm256_set1_epi16(PATTERN_TABLE_CENTRE);
    const __m256i columnsSummed = SummedDownInHalves<COLUMNS>(pairs);
    const __m128i columns = _mm_add_epi16(_mm256_castsi256_si128(columnsSummed),
                                          _mm256_extracti128_si256(columnsSummed, 1));
    const __m256i diagonals = HalvesAdded(SummedDownInHalves<DIAGONALS>(pairs),
                                          SummedDownInHalves<ANTI_DIAGONALS>(pairs));
    static_assert(COLUMNS == ROWS + 1 && ANTI_DIAGONALS == DIAGONALS + 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(entries[ROWS]),
                        _mm256_add_epi16(_mm256_set_m128i(columns, RowIndices(pairs)), centre));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(entries[DIAGONALS]),
                        _mm256_add_epi16(diagonals, centre));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(entries[CORNERS]),
                     _mm_add_epi16(CornerIndices(pairs), _mm256_castsi256_si128(centre)));
}

ORVANE_AVX2_TARGET inline void ComputeEntries(const int8_t* board, in_lanes::LaneEntries& entries) {
    __m256i pairs[ROW_PAIRS];
    for (int32_t pair = 0; pair < ROW_PAIRS; ++pair) {
        pairs[pair] = _mm256_cvtepi8_epi16(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + 2 * BOARD_WIDTH * pair)));
    }
    ComputeEntriesOfPairs(pairs, entries);
}

// The same from a board held in two registers, squares 0-31 and 32-63.
ORVANE_AVX2_TARGET inline void ComputeEntries(const __m256i (&halves)[2],
                                              in_lanes::LaneEntries& entries) {
    const __m256i pairs[ROW_PAIRS] = {
        _mm256_cvtepi8_epi16(_mm256_castsi256_si128(halves[0])),
        _mm256_cvtepi8_epi16(_mm256_extracti128_si256(halves[0], 1)),
        _mm256_cvtepi8_epi16(_mm256_castsi256_si128(halves[1])),
        _mm256_cvtepi8_epi16(_mm256_extracti128_si256(halves[1], 1)),
    };
    ComputeEntriesOfPairs(pairs, entries);
}

}  // namespace in_avx2

// `board` a board in memory, or one held in two registers (squares 0-31, 32-63), which a
// search node evaluates without writing it.
template <typename Board>
ORVANE_AVX2_TARGET inline int32_t EvaluateInAvx2(const Board& board, Side side) {
    in_lanes::LaneEntries entries;
    in_avx2::ComputeEntries(board, entries);
    return side * in_lanes::SumOfValues(entries, std::make_index_sequence<PATTERNS.size()>{});
}

}  // namespace orvane

#endif
