#pragma once

#include <array>
#include <cstdint>

#include "eval/PatternTables.h"

namespace orvane {

// One group of squares: its table and the squares of its cells, cell 0 first. The order
// of the squares fixes the configuration index, and with it the cells' roles that the
// table's rule expects (corner first in a corner block, border to border in a line).
struct Pattern {
    PatternTableId table;
    std::array<int8_t, PATTERN_MAX_CELLS> squares;
};

// The 28 groups that Evaluate adds up.
inline constexpr std::array<Pattern, 28> PATTERNS = {{
    // The four corner blocks: corner, same-column neighbour, same-row neighbour, diagonal.
    {CORNER_TABLE, {0, 8, 1, 9}},
    {CORNER_TABLE, {7, 15, 6, 14}},
    {CORNER_TABLE, {56, 48, 57, 49}},
    {CORNER_TABLE, {63, 55, 62, 54}},
    // The four edges.
    {EDGE_TABLE, {0, 1, 2, 3, 4, 5, 6, 7}},
    {EDGE_TABLE, {56, 57, 58, 59, 60, 61, 62, 63}},
    {EDGE_TABLE, {0, 8, 16, 24, 32, 40, 48, 56}},
    {EDGE_TABLE, {7, 15, 23, 31, 39, 47, 55, 63}},
    // Rows 2 to 5, then columns 2 to 5.
    {LINE8_TABLE, {16, 17, 18, 19, 20, 21, 22, 23}},
    {LINE8_TABLE, {24, 25, 26, 27, 28, 29, 30, 31}},
    {LINE8_TABLE, {32, 33, 34, 35, 36, 37, 38, 39}},
    {LINE8_TABLE, {40, 41, 42, 43, 44, 45, 46, 47}},
    {LINE8_TABLE, {2, 10, 18, 26, 34, 42, 50, 58}},
    {LINE8_TABLE, {3, 11, 19, 27, 35, 43, 51, 59}},
    {LINE8_TABLE, {4, 12, 20, 28, 36, 44, 52, 60}},
    {LINE8_TABLE, {5, 13, 21, 29, 37, 45, 53, 61}},
    // The diagonals of seven, six and five squares.
    {LINE7_TABLE, {8, 17, 26, 35, 44, 53, 62}},
    {LINE7_TABLE, {55, 46, 37, 28, 19, 10, 1}},
    {LINE7_TABLE, {15, 22, 29, 36, 43, 50, 57}},
    {LINE7_TABLE, {48, 41, 34, 27, 20, 13, 6}},
    {LINE6_TABLE, {16, 25, 34, 43, 52, 61}},
    {LINE6_TABLE, {47, 38, 29, 20, 11, 2}},
    {LINE6_TABLE, {23, 30, 37, 44, 51, 58}},
    {LINE6_TABLE, {40, 33, 26, 19, 12, 5}},
    {LINE5_TABLE, {24, 33, 42, 51, 60}},
    {LINE5_TABLE, {39, 30, 21, 12, 3}},
    {LINE5_TABLE, {31, 38, 45, 52, 59}},
    {LINE5_TABLE, {32, 25, 18, 11, 4}},
}};

}  // namespace orvane
