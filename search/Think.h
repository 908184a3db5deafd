#pragma once

#include <cstdint>

#include "board/Board.h"

namespace orvane {

// The root's legal moves and their scores in the current phase, permuted together.
struct RootMoveList {
    int32_t count;
    int32_t moves[BOARD_SQUARES];
    int32_t scores[BOARD_SQUARES];
};

// bestMove of a think whose side to move has no legal move at the root.
inline constexpr int32_t NO_ROOT_MOVE = -1;

// Stable sort by score, highest first, by passes of adjacent swaps.
void SortRootMoves(RootMoveList* list);

// Test seam: when set, Think calls it after each of its writes that a host sees (the
// status label, `progress`, `bestMove`, `bestScore` and `updateTime`; not the node count,
// which the searches bump), on the thread that thinks, so that a test can watch their
// order. Unset outside tests.
using ThinkReportObserver = void (*)();
extern ThinkReportObserver ThinkObserver;

// One think on `board` for the side and level of the ThinkRecord: shuffles the root
// moves, deepens the midgame search, solves the endgame, and reports as it goes.
// Ends with progress = 256 (a releasing store) unless stopped from outside, in which
// case it returns as soon as it sees the stop and writes nothing more.
void Think(const int8_t* board);

}  // namespace orvane
