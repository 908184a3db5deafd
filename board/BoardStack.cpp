#include "board/BoardStack.h"

namespace orvane {

StackBoard BoardStack[BOARD_STACK_LEVELS];
int8_t* BoardStackTop = BoardStack[0].squares;

namespace {

inline StackBoard* TopEntry() {
    return reinterpret_cast<StackBoard*>(BoardStackTop);
}

}  // namespace

int32_t TopLevel() {
    return static_cast<int32_t>(TopEntry() - BoardStack);
}

void SetUpBoardStack(const int8_t* board) {
    CopyBoard(BoardStack[0].squares, board);
    CopyBoard(BoardStack[1].squares, BoardStack[0].squares);
    BoardStackTop = BoardStack[1].squares;
}

}  // namespace orvane
