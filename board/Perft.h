#pragma once

#include <cstdint>

#include "board/Board.h"

namespace orvane {

// Leaves of the game tree below `board` with `side` to move, `depth` plies deep, played
// through ApplyMove alone. A side without a move passes, and the pass is a ply of its own;
// a game that ends before the depth counts as one leaf. These conventions give the
// published counts from the initial position (the convention for early game ends matters
// only from depth 10 on).
uint64_t Perft(const int8_t* board, Side side, int32_t depth);

}  // namespace orvane
