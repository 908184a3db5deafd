#pragma once

// Searches for the tests, written over plain boards passed by value: no BoardStack, no
// EmptyList, no node-local lists. Two kinds:
// - plain negamax without pruning, under the engine's rules (horizon, pass, end of
//   game, wipe-out), whose value any full-window search must reproduce;
// - a second implementation of the probe/re-search rules, which must give the same
//   scores and the same node counts as the engine's searches for every window.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/ApplyMove.h"
#include "board/Board.h"
#include "board/BoardCounts.h"
#include "board/SquareOrder.h"
#include "eval/Evaluate.h"
#include "search/Scores.h"
#include "testsupport/RandomPositions.h"

namespace orvane::testing {

// The board's empty squares in SquareOrder order.
inline std::vector<int32_t> EmptySquares(const BoardArray& board) {
    std::vector<int32_t> squares;
    for (int32_t square : SquareOrder) {
        if (board[square] == 0) squares.push_back(square);
    }
    return squares;
}

// Plays `square` for `side` on a copy; nullopt when the move is illegal.
inline std::optional<BoardArray> Played(const BoardArray& board, Side side, int32_t square) {
    if (board[square] != 0) return std::nullopt;
    BoardArray child = board;
    if (ApplyMove(side, child.data(), square) == 0) return std::nullopt;
    return child;
}

// ---- Plain negamax, every move searched, any move order -----------------------------

inline std::optional<int32_t> NegamaxMidgame(const BoardArray& board, Side side, int32_t depth);

// The midgame value for `side` of its move on `square` (nullopt when illegal), searched
// `depth` plies including this move.
inline std::optional<int32_t> MidgameMoveValue(const BoardArray& board, Side side, int32_t square,
                                               int32_t depth) {
    const std::optional<BoardArray> child = Played(board, side, square);
    if (!child) return std::nullopt;
    if (depth == 1) return Evaluate(child->data(), side);
    if (const auto reply = NegamaxMidgame(*child, -side, depth - 1)) return -*reply;
    if (const auto again = NegamaxMidgame(*child, side, depth - 1)) return *again;
    return MIDGAME_DISC_SCALE * FinalScoreOf(child->data(), side);
}

// The midgame value for `side` to move, `depth` plies (>= 1); nullopt when side cannot move.
inline std::optional<int32_t> NegamaxMidgame(const BoardArray& board, Side side, int32_t depth) {
    std::optional<int32_t> best;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (const auto value = MidgameMoveValue(board, side, square, depth)) {
            best = std::max(best.value_or(*value), *value);
        }
    }
    return best;
}

inline std::optional<int32_t> NegamaxEndgame(const BoardArray& board, Side side);

// The exact final disc difference for `side` after its move on `square` (nullopt when
// illegal).
inline std::optional<int32_t> EndgameMoveValue(const BoardArray& board, Side side, int32_t square) {
    const std::optional<BoardArray> child = Played(board, side, square);
    if (!child) return std::nullopt;
    if (const auto reply = NegamaxEndgame(*child, -side)) return -*reply;
    if (const auto again = NegamaxEndgame(*child, side)) return *again;
    return FinalScoreOf(child->data(), side);
}

// The exact final disc difference for `side` to move; nullopt when side cannot move.
inline std::optional<int32_t> NegamaxEndgame(const BoardArray& board, Side side) {
    std::optional<int32_t> best;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (const auto value = EndgameMoveValue(board, side, square)) {
            best = std::max(best.value_or(*value), *value);
        }
    }
    return best;
}

// The value of the game for `side` to move, passes included (the game need not be over).
inline int32_t ExactGameValue(const BoardArray& board, Side side) {
    if (const auto value = NegamaxEndgame(board, side)) return *value;
    if (const auto value = NegamaxEndgame(board, -side)) return -*value;
    return FinalScoreOf(board.data(), side);
}

// ---- The probe/re-search rules, written out once more -------------------------------

// The midgame search: candidate squares are those of `squares` (the root child's empty
// squares) that are still empty; `nodes` counts the moves played.
inline int32_t ProbingMidgame(const BoardArray& board, const std::vector<int32_t>& squares,
                              Side side, int32_t alpha, int32_t beta, int32_t depth,
                              int64_t& nodes) {
    bool moved = false;
    for (int32_t square : squares) {
        const std::optional<BoardArray> child = Played(board, side, square);
        if (!child) continue;
        ++nodes;
        moved = true;
        int32_t score;
        if (depth == 1) {
            score = Evaluate(child->data(), side);
        } else {
            const int32_t probe =
                ProbingMidgame(*child, squares, -side, -alpha - 1, -alpha, depth - 1, nodes);
            if (probe == NO_MOVES) {
                const int32_t again =
                    ProbingMidgame(*child, squares, side, alpha, alpha + 1, depth - 1, nodes);
                if (again == NO_MOVES) {
                    score = MIDGAME_DISC_SCALE * FinalScoreOf(child->data(), side);
                } else if (again > alpha && again < beta) {
                    score = ProbingMidgame(*child, squares, side, again, beta, depth - 1, nodes);
                } else {
                    score = again;
                }
            } else if (-probe > alpha && -probe < beta) {
                score = -ProbingMidgame(*child, squares, -side, -beta, probe, depth - 1, nodes);
            } else {
                score = -probe;
            }
        }
        if (score > alpha) {
            alpha = score;
            if (score >= beta) return score;
        }
    }
    return moved ? alpha : NO_MOVES;
}

// The endgame solver: every move is tried on the board's own empty squares in SquareOrder
// order; balances and final scores are counted from the board, not carried.
inline int32_t ProbingEndgame(const BoardArray& board, Side side, int32_t alpha, int32_t beta,
                              int64_t& nodes) {
    int32_t squares[BOARD_SQUARES];
    int32_t empties = 0;
    for (int32_t square : SquareOrder) {
        if (board[square] == 0) squares[empties++] = square;
    }
    bool moved = false;
    for (int32_t i = 0; i < empties; ++i) {
        const std::optional<BoardArray> child = Played(board, side, squares[i]);
        if (!child) continue;
        ++nodes;
        if (empties == 1) return DiscBalanceOf(child->data(), side);
        moved = true;
        int32_t score;
        const int32_t probe = ProbingEndgame(*child, -side, -alpha - 1, -alpha, nodes);
        if (probe == NO_MOVES) {
            const int32_t again = ProbingEndgame(*child, side, alpha, alpha + 1, nodes);
            if (again == NO_MOVES) {
                score = FinalScoreOf(child->data(), side);
            } else if (again > alpha && again < beta) {
                score = ProbingEndgame(*child, side, again, beta, nodes);
            } else {
                score = again;
            }
        } else if (-probe > alpha && -probe < beta) {
            score = -ProbingEndgame(*child, -side, -beta, probe, nodes);
        } else {
            score = -probe;
        }
        if (score > alpha) {
            alpha = score;
            if (score >= beta) return score;
        }
    }
    return moved ? alpha : NO_MOVES;
}

// Random positions with exactly `empties` empty squares whose side to move has a move.
inline std::vector<Position> PositionsWithEmpties(uint32_t seed, int32_t empties, int32_t count) {
    std::mt19937 rng(seed);
    std::vector<Position> positions;
    while (static_cast<int32_t>(positions.size()) < count) {
        const Position position = RandomPositionWithEmpties(rng, empties);
        if (CountEmptiesOf(position.board.data()) != empties) continue;
        if (LegalMoves(position.board, position.side).empty()) continue;
        positions.push_back(position);
    }
    return positions;
}

}  // namespace orvane::testing
