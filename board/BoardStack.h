#pragma once

#include <cassert>
#include <cstdint>

#include "board/Board.h"
#include "board/BoardCopy.h"

namespace orvane {

// The search never undoes a move: each ply works on its own copy of the position, one
// level up the stack, and taking a move back is a 64-byte copy from the level below.
// Level 0 holds the root, level 1 is the root's working board, and every nested search
// call holds one more level. The stack is used by the think thread alone.
inline constexpr int32_t BOARD_STACK_LEVELS = 60;

struct alignas(64) StackBoard {
    int8_t squares[BOARD_SQUARES];
};
static_assert(sizeof(StackBoard) == 64);

extern StackBoard BoardStack[BOARD_STACK_LEVELS];

// The current level. Everything that reads "the top board" reads it here. It steps
// through the array of levels, never through the bytes of one board.
extern StackBoard* BoardStackTop;

inline int8_t* TopBoard() {
    return BoardStackTop->squares;
}

// The level number of the top, 0..BOARD_STACK_LEVELS-1.
inline int32_t TopLevel() {
    return static_cast<int32_t>(BoardStackTop - BoardStack);
}

// Copies `board` into levels 0 and 1 and makes level 1 the top, whatever the stack held.
void SetUpBoardStack(const int8_t* board);

// The three operations of every search node are inline, so that a node pays for the
// 64-byte copy and nothing else.

// Moves the top up one level and copies the level below into it.
inline void PushBoard() {
    assert(TopLevel() + 1 < BOARD_STACK_LEVELS);
    ++BoardStackTop;
    CopyBoard(BoardStackTop->squares, (BoardStackTop - 1)->squares);
}

// Moves the top up one level and leaves its board as it was, for a caller that writes the
// whole board before anything reads it: the copy would only be overwritten.
inline void PushBoardToOverwrite() {
    assert(TopLevel() + 1 < BOARD_STACK_LEVELS);
    ++BoardStackTop;
}

// Moves the top down one level; nothing is copied or cleared.
inline void PopBoard() {
    assert(TopLevel() > 0);
    --BoardStackTop;
}

// Copies the level below over the top board; the top does not move.
inline void RefreshTop() {
    assert(TopLevel() > 0);
    CopyBoard(BoardStackTop->squares, (BoardStackTop - 1)->squares);
}

// Owns one stack level for the scope that holds it: created from a board it sets the
// stack up from that board, created without one it pushes, created TO_OVERWRITE it pushes
// without the copy; it pops on every way out.
class BoardLevel {
  public:
    enum Overwritten { TO_OVERWRITE };
    BoardLevel() { PushBoard(); }
    explicit BoardLevel(Overwritten /*unused*/) { PushBoardToOverwrite(); }
    explicit BoardLevel(const int8_t* board) { SetUpBoardStack(board); }
    ~BoardLevel() { PopBoard(); }
    BoardLevel(const BoardLevel&) = delete;
    BoardLevel& operator=(const BoardLevel&) = delete;
};

}  // namespace orvane
