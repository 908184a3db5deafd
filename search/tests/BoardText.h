/*
 * Turns literal board text into the array the searches take, and an array back into text.
 */
#pragma once

// Boards written as 64 characters, square 0 first: X = +1, O = -1, - = empty.

#include <cstdint>
#include <string>
#include <string_view>

#include "testsupport/RandomPositions.h"

namespace orvane::testing {

inline BoardArray BoardFromText(std::string_view text) {
    BoardArray board{};
    // Text that is too short leaves the remaining squares at zero, empty; characters beyond the
    // last square are ignored.
    for (int32_t square = 0; square < BOARD_SQUARES && square < static_cast<int32_t>(text.size());
         ++square) {
        board[square] = text[square] == 'X' ? 1 : text[square] == 'O' ? -1 : 0;
    }
    return board;
}

inline std::string BoardToText(const BoardArray& board) {
    std::string text;
    // Only the sign of a square counts.
    for (int8_t square : board)
        text += square > 0 ? 'X' : square < 0 ? 'O' : '-';
    return text;
}

}  // namespace orvane::testing
