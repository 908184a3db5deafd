#pragma once

#include <cstdint>

#include "board/Board.h"

namespace orvane {

// Searches the position on top of the BoardStack for `side` to `depth` plies (at least 1),
// trying the still-empty squares of the module's EmptyList in list order. Returns a
// score in evaluation units from `side`'s view (fail-hard below the window, fail-soft
// above), or NO_MOVES when `side` cannot move. Adds every move played to the think's
// nodeCount. The stack is as it was on return.
int32_t MidgameSearch(Side side, int32_t alpha, int32_t beta, int32_t depth);

}  // namespace orvane
