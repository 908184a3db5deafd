#pragma once

// Positions for property tests, reached from the initial position by random legal play,
// so they look like real games (passes included) and never hold impossible boards.

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "board/ApplyMove.h"
#include "board/Board.h"

namespace orvane::testing {

using BoardArray = std::array<int8_t, BOARD_SQUARES>;

struct Position {
    BoardArray board;
    Side side;  // the side to move; it may have no legal move when the game is over
};

inline BoardArray InitialBoard() {
    BoardArray board{};
    SetInitialPosition(board.data());
    return board;
}

inline std::vector<int32_t> LegalMoves(const BoardArray& board, Side side) {
    std::vector<int32_t> moves;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (board[square] != 0) continue;
        BoardArray copy = board;
        if (ApplyMove(side, copy.data(), square) > 0) moves.push_back(square);
    }
    return moves;
}

// Plays `plies` random moves (a forced pass counts as a ply) from the initial position,
// stopping early when the game ends.
inline Position RandomPosition(std::mt19937& rng, int32_t plies) {
    Position position{InitialBoard(), 1};
    for (int32_t ply = 0; ply < plies; ++ply) {
        std::vector<int32_t> moves = LegalMoves(position.board, position.side);
        if (moves.empty()) {
            if (LegalMoves(position.board, -position.side).empty()) break;
            position.side = -position.side;
            continue;
        }
        const int32_t square =
            moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
        ApplyMove(position.side, position.board.data(), square);
        position.side = -position.side;
    }
    return position;
}

// A random position with exactly `empties` empty squares, or the nearest the random game
// reached before it ended (callers that need an exact count check it).
inline Position RandomPositionWithEmpties(std::mt19937& rng, int32_t empties) {
    return RandomPosition(rng, 60 - empties);
}

}  // namespace orvane::testing
