#include "board/PerDirectionApplyMove.h"

#include <array>
#include <cstddef>
#include <type_traits>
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

// The board as ApplyMove sees it (written) or as CountFlips does (only read).
template <bool Write>
using BoardPointer = std::conditional_t<Write, int8_t*, const int8_t*>;

// Captures along one direction from a square known at compile time. The guards in
// ApplyMoveAt ensure at least two squares lie that way, and the border-class comparison
// stops the scan at the line's last square, so no square outside the line is ever read.
template <int32_t Square, int32_t Step, bool Write>
inline int32_t CaptureAlong(int8_t own, BoardPointer<Write> board) {
    constexpr int32_t first = Square + Step;
    constexpr int32_t second = first + Step;
    constexpr uint8_t lineClass = BorderClass[first];
    const int8_t opponent = static_cast<int8_t>(-own);
    if (board[first] != opponent) return 0;
    if (board[second] == own) {  // the common one-disc capture
        if constexpr (Write) {
            board[first] = own;
            board[Square] = own;
        }
        return 1;
    }
    // When the second square is already the line's last, a longer run has nothing to close it.
    if constexpr (BorderClass[second] != lineClass) {
        return 0;
    } else {
        if (board[second] == 0) return 0;
        // The first two squares hold opponent discs; the run is counted as it is scanned.
        int32_t run = 2;
        int32_t end = second + Step;
        while (board[end] == opponent && BorderClass[end] == lineClass) {
            end += Step;
            ++run;
        }
        if (board[end] != own) return 0;
        if constexpr (Write) {
            for (int32_t at = end - Step; at != Square; at -= Step)
                board[at] = own;
            board[Square] = own;
        }
        return run;
    }
}

// ApplyMove for one square: the same eight directions in the same order, with the guards
// of that square decided at compile time. Without Write it only counts.
template <int32_t Square, bool Write>
int32_t ApplyMoveAt(Side side, BoardPointer<Write> board) {
    constexpr int32_t column = Square & 7;
    constexpr bool twoAbove = Square >= FIRST_SQUARE_WITH_TWO_ABOVE;
    constexpr bool twoBelow = Square <= LAST_SQUARE_WITH_TWO_BELOW;
    const int8_t own = static_cast<int8_t>(side);
    int32_t flipped = 0;
    if constexpr (column <= 5) {
        if constexpr (twoAbove) flipped += CaptureAlong<Square, UP_RIGHT, Write>(own, board);
        flipped += CaptureAlong<Square, RIGHT, Write>(own, board);
        if constexpr (twoBelow) flipped += CaptureAlong<Square, DOWN_RIGHT, Write>(own, board);
    }
    if constexpr (column >= 2) {
        if constexpr (twoAbove) flipped += CaptureAlong<Square, UP_LEFT, Write>(own, board);
        flipped += CaptureAlong<Square, LEFT, Write>(own, board);
        if constexpr (twoBelow) flipped += CaptureAlong<Square, DOWN_LEFT, Write>(own, board);
    }
    if constexpr (twoAbove) flipped += CaptureAlong<Square, UP, Write>(own, board);
    if constexpr (twoBelow) flipped += CaptureAlong<Square, DOWN, Write>(own, board);
    return flipped;
}

template <bool Write>
using SquareFunction =
    std::conditional_t<Write, PerDirectionMoveFunction, PerDirectionCountFunction>;

template <bool Write, std::size_t... Squares>
constexpr std::array<SquareFunction<Write>, BOARD_SQUARES> MakeSquareTable(
    std::index_sequence<Squares...>) {
    return {&ApplyMoveAt<static_cast<int32_t>(Squares), Write>...};
}

}  // namespace

constinit const std::array<PerDirectionMoveFunction, BOARD_SQUARES> PerDirectionMoves =
    MakeSquareTable<true>(std::make_index_sequence<BOARD_SQUARES>{});
constinit const std::array<PerDirectionCountFunction, BOARD_SQUARES> PerDirectionCounts =
    MakeSquareTable<false>(std::make_index_sequence<BOARD_SQUARES>{});

}  // namespace orvane
