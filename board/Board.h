#pragma once

#include <cstdint>

namespace orvane {

// A side to move or a disc's owner: +1 (moves first) or -1. The opponent of s is -s.
using Side = int32_t;

// A board is 64 signed bytes, square = row * 8 + column, row 0 holding squares 0..7.
// Each byte is +1, -1 or 0 (empty). The host's board and every board of the search
// share this format, so boards are passed as plain byte addresses.
inline constexpr int32_t BOARD_SQUARES = 64;
inline constexpr int32_t BOARD_WIDTH = 8;

// The four centre squares of the initial position.
inline constexpr int32_t INITIAL_WHITE_SQUARES[2] = {27, 36};  // hold -1
inline constexpr int32_t INITIAL_BLACK_SQUARES[2] = {28, 35};  // hold +1

// Border class of each square: 3 for corners, 1 for the other edge squares, 0 inside.
// Every ray of two or more squares towards the edge keeps its first square's class
// until its last square, so comparing classes finds the edge without coordinates.
inline constexpr uint8_t BorderClass[BOARD_SQUARES] = {
    3, 1, 1, 1, 1, 1, 1, 3,  //
    1, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 1,  //
    1, 0, 0, 0, 0, 0, 0, 1,  //
    3, 1, 1, 1, 1, 1, 1, 3,  //
};

// Writes the initial position: -1 on squares 27 and 36, +1 on 28 and 35, the rest empty.
void SetInitialPosition(int8_t* board);

}  // namespace orvane
