#include "board/BoardStack.h"

#include <cassert>
#include <cstring>

namespace orvane {

StackBoard BoardStack[BOARD_STACK_LEVELS];
int8_t* BoardStackTop = BoardStack[0].squares;

namespace {

inline StackBoard* TopEntry() { return reinterpret_cast<StackBoard*>(BoardStackTop); }

inline void CopyBoard(int8_t* to, const int8_t* from) { std::memcpy(to, from, BOARD_SQUARES); }

}  // namespace

int32_t TopLevel() { return static_cast<int32_t>(TopEntry() - BoardStack); }

void SetUpBoardStack(const int8_t* board) {
    CopyBoard(BoardStack[0].squares, board);
    CopyBoard(BoardStack[1].squares, BoardStack[0].squares);
    BoardStackTop = BoardStack[1].squares;
}

void PushBoard() {
    assert(TopLevel() + 1 < BOARD_STACK_LEVELS);
    BoardStackTop += BOARD_SQUARES;
    CopyBoard(BoardStackTop, BoardStackTop - BOARD_SQUARES);
}

void PopBoard() {
    assert(TopLevel() > 0);
    BoardStackTop -= BOARD_SQUARES;
}

void RefreshTop() {
    assert(TopLevel() > 0);
    CopyBoard(BoardStackTop, BoardStackTop - BOARD_SQUARES);
}

}  // namespace orvane
