#include "board/ApplyMove.h"

#include <array>
#include <cstddef>
#include <utility>

namespace orvane {
namespace {

constexpr int32_t UP_RIGHT = -7;
constexpr int32_t RIGHT = 1;
constexpr int32_t DOWN_RIGHT = 9;
constexpr int32_t UP_LEFT = -9;
constexpr int32_t LEFT = -1;
constexpr int32_t DOWN_LEFT = 7;
constexpr int32_t UP = -8;
constexpr int32_t DOWN = 8;

// Two squares lie upward from rows 2..7 and downward from rows 0..5.
constexpr int32_t FIRST_SQUARE_WITH_TWO_ABOVE = 16;
constexpr int32_t LAST_SQUARE_WITH_TWO_BELOW = 47;

// Captures along one direction from a square known at compile time. The guards in
// ApplyMoveAt ensure at least two squares lie that way, and the border-class comparison
// stops the scan at the line's last square, so no square outside the line is ever read.
template <int32_t Square, int32_t Step>
inline int32_t CaptureAlong(int8_t own, int8_t* board) {
    constexpr int32_t first = Square + Step;
    constexpr int32_t second = first + Step;
    constexpr uint8_t lineClass = BorderClass[first];
    const int8_t opponent = static_cast<int8_t>(-own);
    if (board[first] != opponent) return 0;
    if (board[second] == own) {  // the common one-disc capture
        board[first] = own;
        board[Square] = own;
        return 1;
    }
    // When the second square is already the line's last, a longer run has nothing to close it.
    if constexpr (BorderClass[second] != lineClass) {
        return 0;
    } else {
        if (board[second] == 0) return 0;
        int32_t end = second + Step;
        while (board[end] == opponent && BorderClass[end] == lineClass)
            end += Step;
        if (board[end] != own) return 0;
        for (int32_t at = end - Step; at != Square; at -= Step)
            board[at] = own;
        board[Square] = own;
        return (end - Square) / Step - 1;
    }
}

// ApplyMove for one square: the same eight directions in the same order, with the guards
// of that square decided at compile time.
template <int32_t Square>
int32_t ApplyMoveAt(Side side, int8_t* board) {
    constexpr int32_t column = Square & 7;
    constexpr bool twoAbove = Square >= FIRST_SQUARE_WITH_TWO_ABOVE;
    constexpr bool twoBelow = Square <= LAST_SQUARE_WITH_TWO_BELOW;
    const int8_t own = static_cast<int8_t>(side);
    int32_t flipped = 0;
    if constexpr (column <= 5) {
        if constexpr (twoAbove) flipped += CaptureAlong<Square, UP_RIGHT>(own, board);
        flipped += CaptureAlong<Square, RIGHT>(own, board);
        if constexpr (twoBelow) flipped += CaptureAlong<Square, DOWN_RIGHT>(own, board);
    }
    if constexpr (column >= 2) {
        if constexpr (twoAbove) flipped += CaptureAlong<Square, UP_LEFT>(own, board);
        flipped += CaptureAlong<Square, LEFT>(own, board);
        if constexpr (twoBelow) flipped += CaptureAlong<Square, DOWN_LEFT>(own, board);
    }
    if constexpr (twoAbove) flipped += CaptureAlong<Square, UP>(own, board);
    if constexpr (twoBelow) flipped += CaptureAlong<Square, DOWN>(own, board);
    return flipped;
}

using MoveFunction = int32_t (*)(Side, int8_t*);

template <std::size_t... Squares>
constexpr std::array<MoveFunction, BOARD_SQUARES> MakeMoveTable(std::index_sequence<Squares...>) {
    return {&ApplyMoveAt<static_cast<int32_t>(Squares)>...};
}

constexpr std::array<MoveFunction, BOARD_SQUARES> MoveTable =
    MakeMoveTable(std::make_index_sequence<BOARD_SQUARES>{});

}  // namespace

int32_t ApplyMove(Side side, int8_t* board, int32_t square) {
    return MoveTable[square](side, board);
}

}  // namespace orvane
