#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "board/Board.h"
#include "board/TargetForms.h"
#include "eval/PatternList.h"
#include "eval/PatternTables.h"

// The lanes form exists where the SSE2 forms do (TargetForms.h). Where the processor is
// asked for SSE2 at load, it is compiled for SSE2 alone and Evaluate chooses it then.
#if defined(ORVANE_SSE2_FORMS)
#include <emmintrin.h>
#endif
#if defined(ORVANE_WASM_SIMD_FORMS)
#include <wasm_simd128.h>
#endif

namespace orvane {

// Evaluate with SSE2, eight indices at a time. The board's rows are widened to eight
// 16-bit lanes each (lane = column); an index is the sum of its cells' values times
// their weights, so
//   - a column's index is a weighted sum of the rows, lane by lane;
//   - a diagonal's is the same sum once each row has been shifted by its distance from
//     a middle row, which lines the diagonal's squares up in one lane;
//   - a row's and a corner block's come from multiply-adds along the row, summed
//     across lanes.
// Every weight is taken from the pattern list at compile time, so each index equals the
// pattern's configuration index and each look-up reads the same table entry as
// EvaluateCellByCell.
namespace in_lanes {

inline constexpr int32_t LANES = 8;

enum LaneGroup : int32_t {
    ROWS,            // lane = row
    COLUMNS,         // lane = column
    DIAGONALS,       // lane = column - row + 4: squares 8, 17, 26, ... share a lane
    ANTI_DIAGONALS,  // lane = column + row - 3: squares 15, 22, 29, ... share a lane
    CORNERS,         // lanes 0, 3, 4 and 7: the blocks of squares 0, 7, 56 and 63
    GROUP_COUNT,
};

struct Placement {
    LaneGroup group;
    int32_t lane;
};

constexpr int32_t RowOf(int32_t square) {
    return square / BOARD_WIDTH;
}
constexpr int32_t ColumnOf(int32_t square) {
    return square % BOARD_WIDTH;
}

// The lane of row `row` that a lane of a summed-down group reads: lane + shift.
constexpr int32_t LaneShift(LaneGroup group, int32_t row) {
    if (group == DIAGONALS) return row - 4;
    if (group == ANTI_DIAGONALS) return 3 - row;
    return 0;
}

// Where a pattern's index ends up. A corner block in rows 0-1 lands in lanes 0-3, one in
// rows 6-7 in lanes 4-7, each at its column pair (columns 0-1 -> 0, columns 6-7 -> 3).
constexpr Placement PlacementOf(const Pattern& pattern) {
    const int32_t first = pattern.squares[0];
    if (pattern.table == CORNER_TABLE) {
        return {CORNERS, (RowOf(first) < 4 ? 0 : 4) + ColumnOf(first) / 2};
    }
    bool sameRow = true;
    bool sameColumn = true;
    bool sameDifference = true;
    for (int32_t k = 1; k < PatternCells[pattern.table]; ++k) {
        const int32_t square = pattern.squares[k];
        sameRow = sameRow && RowOf(square) == RowOf(first);
        sameColumn = sameColumn && ColumnOf(square) == ColumnOf(first);
        sameDifference =
            sameDifference && ColumnOf(square) - RowOf(square) == ColumnOf(first) - RowOf(first);
    }
    if (sameRow) return {ROWS, RowOf(first)};
    if (sameColumn) return {COLUMNS, ColumnOf(first)};
    if (sameDifference) return {DIAGONALS, ColumnOf(first) - RowOf(first) + 4};
    return {ANTI_DIAGONALS, ColumnOf(first) + RowOf(first) - 3};
}

inline constexpr std::array<Placement, PATTERNS.size()> PLACEMENTS = [] {
    std::array<Placement, PATTERNS.size()> placements{};
    for (std::size_t p = 0; p < PATTERNS.size(); ++p)
        placements[p] = PlacementOf(PATTERNS[p]);
    return placements;
}();

// The lane in which the cell on `square` of a pattern placed at `placement` is weighed:
// its column in the groups summed along rows, the pattern's lane otherwise.
constexpr int32_t WeighingLane(Placement placement, int32_t square) {
    return placement.group == ROWS || placement.group == CORNERS ? ColumnOf(square)
                                                                 : placement.lane;
}

// Whether the placements hold what the code below assumes: each pattern has a lane of
// its own in its group, every cell of a summed-down group is the square its lane reads,
// the multiply-adds of a row pattern sum its row alone, and a corner block's pair of
// lanes and pair of rows are its own.
constexpr bool PlacementsAreSound() {
    bool taken[GROUP_COUNT][LANES] = {};
    for (std::size_t p = 0; p < PATTERNS.size(); ++p) {
        const Placement at = PLACEMENTS[p];
        if (at.lane < 0 || at.lane >= LANES || taken[at.group][at.lane]) return false;
        taken[at.group][at.lane] = true;
        for (int32_t k = 0; k < PatternCells[PATTERNS[p].table]; ++k) {
            const int32_t square = PATTERNS[p].squares[k];
            const int32_t row = RowOf(square);
            switch (at.group) {
                case ROWS:
                    if (row != at.lane) return false;
                    break;
                case CORNERS:
                    if (ColumnOf(square) / 2 != at.lane % 4) return false;
                    if ((row < 2) != (at.lane < 4) || (row >= 2 && row < 6)) return false;
                    break;
                default:
                    if (at.lane + LaneShift(at.group, row) != ColumnOf(square)) return false;
                    break;
            }
        }
    }
    return true;
}
static_assert(PlacementsAreSound());

// The weight of each cell in its group, by row and lane; 0 where no cell is weighed.
// Plain arrays, aligned, so that each row of weights (each pair of rows, in the AVX2 form)
// is read as one vector by code compiled for SSE2 alone, which calls no accessor of the
// default target.
struct LaneWeights {
    alignas(32) int16_t weights[GROUP_COUNT][BOARD_WIDTH][LANES];
};

inline constexpr LaneWeights WEIGHTS = [] {
    LaneWeights table{};
    for (std::size_t p = 0; p < PATTERNS.size(); ++p) {
        for (int32_t k = 0; k < PatternCells[PATTERNS[p].table]; ++k) {
            const int32_t square = PATTERNS[p].squares[k];
            const Placement at = PLACEMENTS[p];
            table.weights[at.group][RowOf(square)][WeighingLane(at, square)] =
                static_cast<int16_t>(PatternWeight[k]);
        }
    }
    return table;
}();

}  // namespace in_lanes

// The SSE2 part, only where the build has the form. Where the processor is asked for SSE2
// at load, each function carries the same target attribute as the searches' SSE2 node form
// (ORVANE_SSE2_TARGET), so that the lanes node takes Evaluate inline: GCC inlines across a
// target pragma and an equal target attribute no more than across different targets.
#if defined(ORVANE_SSE2_FORMS)

namespace in_lanes {

// The weights the multiplications read. Compiling for WebAssembly, the compiler rewrites
// products by known weights into operations that WebAssembly SIMD lacks and then builds
// them lane by lane (over a hundred lane extracts and inserts per call); there the
// weights are read from a copy whose values it cannot see, which keeps them products.
#if defined(__wasm__)
inline LaneWeights WeightsInMemory = WEIGHTS;
#else
inline constexpr const LaneWeights& WeightsInMemory = WEIGHTS;
#endif

ORVANE_SSE2_TARGET inline __m128i Weights(LaneGroup group, int32_t row) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(WeightsInMemory.weights[group][row]));
}

// Lane i of the result holds lane i + SHIFT of `lanes`, 0 beyond either end.
template <int32_t SHIFT>
ORVANE_SSE2_TARGET inline __m128i ShiftLanes(__m128i lanes) {
    if constexpr (SHIFT > 0) {
        return _mm_srli_si128(lanes, 2 * SHIFT);
    } else if constexpr (SHIFT < 0) {
        return _mm_slli_si128(lanes, -2 * SHIFT);
    } else {
        return lanes;
    }
}

// The indices of a group whose patterns run down the board: the rows, each shifted by
// its group's shift, times their weights, summed lane by lane.
template <LaneGroup GROUP, std::size_t... ROW>
ORVANE_SSE2_TARGET inline __m128i SummedDown(const __m128i (&rows)[BOARD_WIDTH],
                                             std::index_sequence<ROW...>) {
    __m128i sum = _mm_setzero_si128();
    ((sum = _mm_add_epi16(
          sum, _mm_mullo_epi16(ShiftLanes<LaneShift(GROUP, ROW)>(rows[ROW]), Weights(GROUP, ROW)))),
     ...);
    return sum;
}

// The sums of the pairs of 32-bit lanes of a and b, a's in the low half.
ORVANE_SSE2_TARGET inline __m128i SummedPairs(__m128i a, __m128i b) {
    return _mm_madd_epi16(_mm_packs_epi32(a, b), _mm_set1_epi16(1));
}

// Sums the four 32-bit lanes of each of eight vectors into lane i of one vector of
// 16-bit lanes. Every partial sum is a sum of weights, within 16 bits, so the saturating
// packs never clip.
ORVANE_SSE2_TARGET inline __m128i SumEachOfEight(const __m128i (&v)[8]) {
    const __m128i quarter01 = SummedPairs(v[0], v[1]);
    const __m128i quarter23 = SummedPairs(v[2], v[3]);
    const __m128i quarter45 = SummedPairs(v[4], v[5]);
    const __m128i quarter67 = SummedPairs(v[6], v[7]);
    return _mm_packs_epi32(SummedPairs(quarter01, quarter23), SummedPairs(quarter45, quarter67));
}

template <std::size_t... ROW>
ORVANE_SSE2_TARGET inline __m128i RowIndices(const __m128i (&rows)[BOARD_WIDTH],
                                             std::index_sequence<ROW...>) {
    const __m128i products[BOARD_WIDTH] = {_mm_madd_epi16(rows[ROW], Weights(ROWS, ROW))...};
    return SumEachOfEight(products);
}

// Rows a and b multiplied by their corner weights and added along pairs of columns.
ORVANE_SSE2_TARGET inline __m128i CornerPairs(const __m128i (&rows)[BOARD_WIDTH], int32_t a,
                                              int32_t b) {
    return _mm_add_epi32(_mm_madd_epi16(rows[a], Weights(CORNERS, a)),
                         _mm_madd_epi16(rows[b], Weights(CORNERS, b)));
}

// The corner blocks: each pair of columns of the two rows next to an edge, multiplied
// and added, is one block's index.
ORVANE_SSE2_TARGET inline __m128i CornerIndices(const __m128i (&rows)[BOARD_WIDTH]) {
    return _mm_packs_epi32(CornerPairs(rows, 0, 1), CornerPairs(rows, 6, 7));
}

// An index and the table's centre entry, summed: the entry's position within its table,
// 1..PATTERN_TABLE_SIZE - 1, so that it is read out of its lane without a sign to extend.
using LaneEntries = uint16_t[GROUP_COUNT][LANES];

template <std::size_t P>
inline int32_t ValueAt(const LaneEntries& entries) {
    constexpr Placement at = PLACEMENTS[P];
    const int8_t* const table = PatternTable[PATTERNS[P].table] - PATTERN_TABLE_CENTRE;
    return table[std::size_t{entries[at.group][at.lane]}];
}

template <std::size_t... P>
inline int32_t SumOfValues(const LaneEntries& entries, std::index_sequence<P...> /*patterns*/) {
    return (ValueAt<P>(entries) + ...);
}

// Writes a group's indices, each plus the table's centre entry.
ORVANE_SSE2_TARGET inline void StoreEntries(LaneEntries& entries, LaneGroup group,
                                            __m128i indices) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(entries[group]),
                     _mm_add_epi16(indices, _mm_set1_epi16(PATTERN_TABLE_CENTRE)));
}

// The table entry of every pattern of the list, PATTERN_TABLE_CENTRE + its index: pattern
// p's at entries[PLACEMENTS[p].group][PLACEMENTS[p].lane], from the rows widened.
ORVANE_SSE2_TARGET inline void ComputeEntriesOfRows(const __m128i (&rows)[BOARD_WIDTH],
                                                    LaneEntries& entries) {
    constexpr auto EACH_ROW = std::make_index_sequence<BOARD_WIDTH>{};
    StoreEntries(entries, ROWS, RowIndices(rows, EACH_ROW));
    StoreEntries(entries, COLUMNS, SummedDown<COLUMNS>(rows, EACH_ROW));
    StoreEntries(entries, DIAGONALS, SummedDown<DIAGONALS>(rows, EACH_ROW));
    StoreEntries(entries, ANTI_DIAGONALS, SummedDown<ANTI_DIAGONALS>(rows, EACH_ROW));
    StoreEntries(entries, CORNERS, CornerIndices(rows));
}

ORVANE_SSE2_TARGET inline void ComputeEntries(const int8_t* board, LaneEntries& entries) {
    // Each byte widened to 16 bits, its sign taken from a compare with zero. WebAssembly
    // widens with its sign in one instruction (the compiler made the compare a byte shift,
    // which WebAssembly builds of five).
    __m128i rows[BOARD_WIDTH];
    for (int32_t pair = 0; pair < BOARD_WIDTH / 2; ++pair) {
        const __m128i bytes =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + 2 * BOARD_WIDTH * pair));
#if defined(ORVANE_WASM_SIMD_FORMS)
        rows[2 * pair] = static_cast<__m128i>(wasm_i16x8_extend_low_i8x16(bytes));
        rows[2 * pair + 1] = static_cast<__m128i>(wasm_i16x8_extend_high_i8x16(bytes));
#else
        const __m128i signs = _mm_cmpgt_epi8(_mm_setzero_si128(), bytes);
        rows[2 * pair] = _mm_unpacklo_epi8(bytes, signs);
        rows[2 * pair + 1] = _mm_unpackhi_epi8(bytes, signs);
#endif
    }
    ComputeEntriesOfRows(rows, entries);
}

#if defined(ORVANE_WASM_SIMD_FORMS)
// The same from a board held in four values, squares 0-15, 16-31, 32-47 and 48-63, each
// two rows.
inline void ComputeEntries(v128_t rows01, v128_t rows23, v128_t rows45, v128_t rows67,
                           LaneEntries& entries) {
    const __m128i rows[BOARD_WIDTH] = {
        static_cast<__m128i>(wasm_i16x8_extend_low_i8x16(rows01)),
        static_cast<__m128i>(wasm_i16x8_extend_high_i8x16(rows01)),
        static_cast<__m128i>(wasm_i16x8_extend_low_i8x16(rows23)),
        static_cast<__m128i>(wasm_i16x8_extend_high_i8x16(rows23)),
        static_cast<__m128i>(wasm_i16x8_extend_low_i8x16(rows45)),
        static_cast<__m128i>(wasm_i16x8_extend_high_i8x16(rows45)),
        static_cast<__m128i>(wasm_i16x8_extend_low_i8x16(rows67)),
        static_cast<__m128i>(wasm_i16x8_extend_high_i8x16(rows67)),
    };
    ComputeEntriesOfRows(rows, entries);
}
#endif

}  // namespace in_lanes

ORVANE_SSE2_TARGET inline int32_t EvaluateInLanes(const int8_t* board, Side side) {
    in_lanes::LaneEntries entries;
    in_lanes::ComputeEntries(board, entries);
    return side * in_lanes::SumOfValues(entries, std::make_index_sequence<PATTERNS.size()>{});
}

#if defined(ORVANE_WASM_SIMD_FORMS)
// The same from a board held in four values (squares 0-15, 16-31, 32-47, 48-63), which a
// search node evaluates without writing it. The values are four parameters: as a call (the
// compiler keeps it one) they pass in registers, where an array would pass through memory.
inline int32_t EvaluateInLanes(v128_t rows01, v128_t rows23, v128_t rows45, v128_t rows67,
                               Side side) {
    in_lanes::LaneEntries entries;
    in_lanes::ComputeEntries(rows01, rows23, rows45, rows67, entries);
    return side * in_lanes::SumOfValues(entries, std::make_index_sequence<PATTERNS.size()>{});
}
#endif

#endif

}  // namespace orvane
