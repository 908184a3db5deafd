#include "board/ApplyMove.h"

namespace orvane {
namespace {

// Captures along one direction. The guards in ApplyMove ensure at least two squares
// lie that way, and the border-class comparison stops the scan at the line's last
// square, so no square outside the line is ever read.
template <int32_t Step>
inline int32_t CaptureAlong(int8_t own, int8_t* board, int32_t square) {
    const int8_t opponent = static_cast<int8_t>(-own);
    const int32_t first = square + Step;
    if (board[first] != opponent) return 0;
    const int32_t second = first + Step;
    if (board[second] == own) {  // the common one-disc capture
        board[first] = own;
        board[square] = own;
        return 1;
    }
    if (board[second] == 0) return 0;
    const uint8_t lineClass = BorderClass[first];
    if (BorderClass[second] != lineClass) return 0;
    int32_t end = second + Step;
    while (board[end] == opponent && BorderClass[end] == lineClass) end += Step;
    if (board[end] != own) return 0;
    for (int32_t at = end - Step; at != square; at -= Step) board[at] = own;
    board[square] = own;
    return (end - square) / Step - 1;
}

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

}  // namespace

int32_t ApplyMove(Side side, int8_t* board, int32_t square) {
    const int8_t own = static_cast<int8_t>(side);
    const int32_t column = square & 7;
    const bool twoAbove = square >= FIRST_SQUARE_WITH_TWO_ABOVE;
    const bool twoBelow = square <= LAST_SQUARE_WITH_TWO_BELOW;
    int32_t flipped = 0;
    if (column <= 5) {
        if (twoAbove) flipped += CaptureAlong<UP_RIGHT>(own, board, square);
        flipped += CaptureAlong<RIGHT>(own, board, square);
        if (twoBelow) flipped += CaptureAlong<DOWN_RIGHT>(own, board, square);
    }
    if (column >= 2) {
        if (twoAbove) flipped += CaptureAlong<UP_LEFT>(own, board, square);
        flipped += CaptureAlong<LEFT>(own, board, square);
        if (twoBelow) flipped += CaptureAlong<DOWN_LEFT>(own, board, square);
    }
    if (twoAbove) flipped += CaptureAlong<UP>(own, board, square);
    if (twoBelow) flipped += CaptureAlong<DOWN>(own, board, square);
    return flipped;
}

}  // namespace orvane
