#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "board/Board.h"
#include "eval/PatternList.h"
#include "eval/PatternTables.h"

namespace orvane {

namespace cell_by_cell {

// The index of pattern P from cell K to its last cell, by Horner's rule from the last
// cell down: each step multiplies by the ratio of neighbouring weights (3 at the top, 4
// below) and adds the cell's byte, one address computation. The index is formed at the
// width of an address offset, so the look-up needs no widening.
template <std::size_t P, std::size_t K>
inline std::ptrdiff_t PartialIndex(const int8_t* board) {
    constexpr Pattern pattern = PATTERNS[P];
    const std::ptrdiff_t cell = board[pattern.squares[K]];
    if constexpr (K + 1 == PatternCells[pattern.table]) {
        return cell;
    } else {
        constexpr std::ptrdiff_t ratio = PatternWeight[K + 1] / PatternWeight[K];
        static_assert(ratio * PatternWeight[K] == PatternWeight[K + 1]);
        return cell + ratio * PartialIndex<P, K + 1>(board);
    }
}

// The table value of pattern P on the board.
template <std::size_t P>
inline int32_t PatternValue(const int8_t* board) {
    return PatternTable[PATTERNS[P].table][PartialIndex<P, 0>(board)];
}

template <std::size_t... P>
inline int32_t SumOfPatterns(const int8_t* board, std::index_sequence<P...> /*patterns*/) {
    return (PatternValue<P>(board) + ...);
}

}  // namespace cell_by_cell

// Evaluate with plain integer code, one pattern after the other, each cell read by
// itself: the form for processors without SSE2.
inline int32_t EvaluateCellByCell(const int8_t* board, Side side) {
    return side * cell_by_cell::SumOfPatterns(board, std::make_index_sequence<PATTERNS.size()>{});
}

}  // namespace orvane
