#pragma once

#include <cstdint>

#include "board/Board.h"

namespace orvane {

// Squares of a position in SquareOrder order, each at most once. Entries from `count`
// on hold whatever they held before and are never read.
struct EmptyList {
    int32_t count;
    int32_t squares[BOARD_SQUARES];
};

// The module's list: rebuilt by the root driver for each root child, read by the searches.
extern EmptyList ModuleEmptyList;

// Fills `list` with the empty squares of `board` in SquareOrder order.
void BuildEmptyList(EmptyList* list, const int8_t* board);

}  // namespace orvane
