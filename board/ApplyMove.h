#pragma once

#include <array>
#include <cstdint>

#include "board/Board.h"

namespace orvane {

// The code of each square, made for that square at compile time, one entry per square.
// Reached inline, so a move costs one indirect call and nothing around it.
using MoveFunction = int32_t (*)(Side side, int8_t* board);
using CountFunction = int32_t (*)(Side side, const int8_t* board);
extern const std::array<MoveFunction, BOARD_SQUARES> MoveFunctions;
extern const std::array<CountFunction, BOARD_SQUARES> CountFunctions;

// Plays `side` on the empty `square` of `board` in place and returns the number of
// opponent discs flipped (the placed disc not counted). 0 means the move is illegal
// and the board is byte for byte unchanged. The caller guarantees board[square] == 0.
// Uses nothing but its arguments and BorderClass, so any thread may call it.
inline int32_t ApplyMove(Side side, int8_t* board, int32_t square) {
    return MoveFunctions[square](side, board);
}

// The number ApplyMove would return for the same arguments, without writing the board.
inline int32_t CountFlips(Side side, const int8_t* board, int32_t square) {
    return CountFunctions[square](side, board);
}

}  // namespace orvane
