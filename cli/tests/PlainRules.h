#pragma once

// Othello rules written out plainly with rows and columns, independent of the module and of
// the program under test: the tests check what they are told against these.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "testsupport/PlainFlipper.h"

namespace orvane::cli::testing {

using orvane::testing::PlainBoard;

inline PlainBoard PlainInitialBoard() {
    PlainBoard board{};
    board[27] = -1;
    board[28] = 1;
    board[35] = 1;
    board[36] = -1;
    return board;
}

using orvane::testing::PlainApplyMove;

// The squares a move of `side` on `square` flips, in square order; empty when it is illegal.
inline std::vector<int32_t> PlainFlips(const PlainBoard& board, int32_t side, int32_t square) {
    PlainBoard after = board;
    std::vector<int32_t> flipped;
    if (PlainApplyMove(side, after, square) == 0) return flipped;
    for (int32_t s = 0; s < 64; ++s) {
        if (s != square && after[s] != board[s]) flipped.push_back(s);
    }
    return flipped;
}

inline std::vector<int32_t> PlainMoves(const PlainBoard& board, int32_t side) {
    std::vector<int32_t> moves;
    for (int32_t square = 0; square < 64; ++square) {
        PlainBoard child = board;
        if (PlainApplyMove(side, child, square) > 0) moves.push_back(square);
    }
    return moves;
}

inline bool PlainPlay(PlainBoard& board, int32_t side, int32_t square) {
    return PlainApplyMove(side, board, square) > 0;
}

// A finished game for `side`: empty squares count for nobody; a wipe-out is 64 + empties.
inline int32_t PlainFinalScore(const PlainBoard& board, int32_t side) {
    int32_t own = 0;
    int32_t other = 0;
    for (const int8_t square : board) {
        own += square == side ? 1 : 0;
        other += square == -side ? 1 : 0;
    }
    const int32_t empties = 64 - own - other;
    if (other == 0) return 64 + empties;
    if (own == 0) return -(64 + empties);
    return own - other;
}

// The exact value for `side` to move, by alpha-beta over every line to the end.
inline int32_t PlainSolve(const PlainBoard& board, int32_t side, int32_t alpha = -1000,
                          int32_t beta = 1000, bool passed = false) {
    int32_t best = -1000;
    bool moved = false;
    for (int32_t square = 0; square < 64 && best < beta; ++square) {
        PlainBoard child = board;
        if (PlainApplyMove(side, child, square) == 0) continue;
        moved = true;
        const int32_t value = -PlainSolve(child, -side, -beta, -std::max(alpha, best), false);
        best = std::max(best, value);
    }
    if (moved) return best;
    if (passed) return PlainFinalScore(board, side);
    return -PlainSolve(board, -side, -beta, -alpha, true);
}

// The same without pruning, to show that the pruning changes nothing.
inline int32_t PlainMinimax(const PlainBoard& board, int32_t side, bool passed = false) {
    const std::vector<int32_t> moves = PlainMoves(board, side);
    if (moves.empty()) {
        if (passed) return PlainFinalScore(board, side);
        return -PlainMinimax(board, -side, true);
    }
    int32_t best = -1000;
    for (const int32_t move : moves) {
        PlainBoard child = board;
        PlainPlay(child, side, move);
        best = std::max(best, -PlainMinimax(child, -side, false));
    }
    return best;
}

inline int32_t PlainSquare(const std::string& name) {
    return (name[1] - '1') * 8 + (std::tolower(static_cast<unsigned char>(name[0])) - 'a');
}

inline std::string PlainText(const PlainBoard& board, int32_t side) {
    std::string text;
    for (const int8_t square : board)
        text += square > 0 ? 'X' : square < 0 ? 'O' : '-';
    return text + (side > 0 ? " X" : " O");
}

}  // namespace orvane::cli::testing
