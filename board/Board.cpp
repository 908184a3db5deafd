/*
 * Zeroes all 64 bytes before placing the four centre discs, so the caller's board may start
 * uninitialised.
 */
#include "board/Board.h"

#include <cstring>

namespace orvane {

void SetInitialPosition(int8_t* board) {
    std::memset(board, 0, BOARD_SQUARES);
    for (int32_t square : INITIAL_WHITE_SQUARES)
        board[square] = -1;
    for (int32_t square : INITIAL_BLACK_SQUARES)
        board[square] = 1;
}

}  // namespace orvane
