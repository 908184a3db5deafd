#pragma once

#include <array>
#include <cstdint>

#include "board/Board.h"

namespace orvane {

// ApplyMove as it was first written: one direction after another, each scanned square by
// square, with the guards of each square fixed at compile time and reached through a
// table of 64 functions. It is the reference every faster form is checked against, and
// ApplyMove itself on 32-bit targets (see ApplyMove.h).
using PerDirectionMoveFunction = int32_t (*)(Side side, int8_t* board);
using PerDirectionCountFunction = int32_t (*)(Side side, const int8_t* board);
extern const std::array<PerDirectionMoveFunction, BOARD_SQUARES> PerDirectionMoves;
extern const std::array<PerDirectionCountFunction, BOARD_SQUARES> PerDirectionCounts;

// ApplyMove's result and writes, the per-direction way.
inline int32_t PerDirectionApplyMove(Side side, int8_t* board, int32_t square) {
    return PerDirectionMoves[square](side, board);
}

// CountFlips' result, the per-direction way.
inline int32_t PerDirectionCountFlips(Side side, const int8_t* board, int32_t square) {
    return PerDirectionCounts[square](side, board);
}

}  // namespace orvane
