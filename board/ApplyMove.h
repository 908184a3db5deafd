#pragma once

#include <cstdint>

#include "board/Board.h"

namespace orvane {

// Plays `side` on the empty `square` of `board` in place and returns the number of
// opponent discs flipped (the placed disc not counted). 0 means the move is illegal
// and the board is byte for byte unchanged. The caller guarantees board[square] == 0.
// Uses nothing but its arguments and BorderClass, so any thread may call it.
int32_t ApplyMove(Side side, int8_t* board, int32_t square);

// The number ApplyMove would return for the same arguments, without writing the board.
int32_t CountFlips(Side side, const int8_t* board, int32_t square);

}  // namespace orvane
