#pragma once

#include <cstdint>

#include "board/Board.h"

namespace orvane {

// Counts on the top board of the BoardStack.

// The number of empty squares, 0..64.
int32_t CountEmpties();

// side x (sum of the 64 squares): the discs of `side` minus those of -side, -64..64.
int32_t DiscBalance(Side side);

// The value of a finished game for `side`: the plain disc difference, empty squares
// counting for nobody, or 64 plus the empty squares when -side has no disc left.
int32_t FinalScore(Side side);

// The same counts on any board, for callers outside the search.
int32_t CountEmptiesOf(const int8_t* board);
int32_t DiscBalanceOf(const int8_t* board, Side side);
int32_t FinalScoreOf(const int8_t* board, Side side);

}  // namespace orvane
