#pragma once

#include <cstdint>

#include "board/Board.h"
#include "board/EmptyList.h"

namespace orvane {

// Solves the position on top of the BoardStack for `side` to the end of the game.
// `discBalance` is side's discs minus the opponent's; `emptyList` holds exactly the
// position's empty squares in SquareOrder order and is only read. Returns the final disc
// difference from `side`'s view under the window rules of the midgame search (a single
// remaining square is scored exactly whatever the window), or NO_MOVES when `side`
// cannot move. Adds every move played to the think's nodeCount.
int32_t EndgameSearch(Side side, int32_t alpha, int32_t beta, int32_t discBalance,
                      const EmptyList* emptyList);

}  // namespace orvane
