#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/formats/Parsed.h"

namespace orvane::cli {

// The host's copy of a board: 64 signed bytes in the module's format (square = row * 8 +
// column; +1 Black, -1 White, 0 empty).
using BoardBytes = std::array<int8_t, 64>;

inline constexpr int32_t BLACK = 1;
inline constexpr int32_t WHITE = -1;

// A side as an index of what is kept for each side: 0 for Black, 1 for White.
inline size_t SideIndex(int32_t side) {
    return side == BLACK ? 0 : 1;
}

struct Position {
    BoardBytes board{};
    int32_t side = BLACK;  // the side to move

    bool operator==(const Position&) const = default;
};

// White on d4 and e5, Black on e4 and d5, Black to move.
Position InitialPosition();

// A position as text: 64 characters a1, b1, ..., h8 (X, x or * for Black; O, o or 0 for
// White; - or . for empty), white space, and the side to move (X, * or O, or the word Black
// or White). The squares may be spread over several lines (8 rows of 8). Nothing but white
// space may follow.
Parsed<Position> ParsePosition(std::string_view text);

// The same from the start of a longer text (a test-suite line); *consumed receives the
// number of characters read, up to and including the side to move.
Parsed<Position> ParsePositionPrefix(std::string_view text, size_t* consumed);

// The 64 squares as X, O and -, a space, and X or O.
std::string PositionText(const Position& position);

// "Black" or "White".
std::string SideName(int32_t side);

int32_t CountEmpties(const BoardBytes& board);
int32_t CountDiscs(const BoardBytes& board, int32_t side);

// The value of a finished game for `side`: its discs minus the opponent's, empty squares
// counting for nobody; a side that has taken every disc scores 64 plus the empty squares.
int32_t FinalScore(const BoardBytes& board, int32_t side);

// The same as published test suites count it: the empty squares go to the winner (so a
// wipe-out is 64), a draw stays 0.
int32_t FinalScoreWinnerTakesEmpties(const BoardBytes& board, int32_t side);

}  // namespace orvane::cli
