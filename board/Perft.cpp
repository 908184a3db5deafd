#include "board/Perft.h"

#include <cstring>

#include "board/ApplyMove.h"

namespace orvane {
namespace {

// Each ply keeps one child board and restores it from the parent only after a legal move,
// since an illegal one leaves it untouched: one ApplyMove per empty square, one copy per move.
uint64_t CountLeaves(const int8_t* board, Side side, int32_t depth, bool passed) {
    if (depth == 0) return 1;
    alignas(64) int8_t child[BOARD_SQUARES];
    std::memcpy(child, board, BOARD_SQUARES);
    uint64_t leaves = 0;
    bool moved = false;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (board[square] != 0 || ApplyMove(side, child, square) == 0) continue;
        moved = true;
        leaves += depth == 1 ? 1 : CountLeaves(child, -side, depth - 1, false);
        std::memcpy(child, board, BOARD_SQUARES);
    }
    if (moved) return leaves;
    if (passed) return 1;  // neither side can move: the game is over
    return CountLeaves(board, -side, depth - 1, true);
}

}  // namespace

uint64_t Perft(const int8_t* board, Side side, int32_t depth) {
    return CountLeaves(board, side, depth, false);
}

}  // namespace orvane
