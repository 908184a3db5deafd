#pragma once

#include <cstdint>

#include "board/Board.h"

namespace orvane {

// The one move order of the searches below the root: the ten symmetry classes of
// squares one after the other, corners first and the centre last. The order within
// each class decides which of two moves is tried first, and so the cut-offs and node
// counts; it is part of the table.
inline constexpr int32_t SquareOrder[BOARD_SQUARES] = {
    0,  7,  63, 56,                  // corners
    40, 16, 2,  5,  23, 47, 61, 58,  // edge squares two steps from a corner
    59, 60, 39, 31, 4,  3,  24, 32,  // middle squares of the edges
    41, 50, 53, 46, 22, 13, 10, 17,  // second ring, next to a corner's diagonal neighbour
    25, 33, 51, 52, 38, 30, 12, 11,  // middle squares of the second ring
    18, 42, 45, 21,                  // corners of the central 4 x 4 block
    15, 6,  1,  8,  48, 57, 62, 55,  // edge squares next to a corner
    37, 29, 20, 19, 26, 34, 43, 44,  // rest of the central block's rim
    54, 14, 9,  49,                  // diagonal neighbours of the corners
    27, 28, 36, 35,                  // centre
};

}  // namespace orvane
