/*
 * Seeds the shared stack with the root twice, so RefreshTop can restore level 1 from level 0.
 */
#include "board/BoardStack.h"

namespace orvane {

StackBoard BoardStack[BOARD_STACK_LEVELS];
StackBoard* BoardStackTop = &BoardStack[0];

void SetUpBoardStack(const int8_t* board) {
    CopyBoard(BoardStack[0].squares, board);
    CopyBoard(BoardStack[1].squares, BoardStack[0].squares);
    BoardStackTop = &BoardStack[1];
}

}  // namespace orvane
