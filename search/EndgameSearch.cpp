#include "search/EndgameSearch.h"

#include "board/ApplyMove.h"
#include "board/BoardStack.h"
#include "search/Scores.h"
#include "search/StopSignal.h"
#include "search/ThinkRecord.h"

namespace orvane {
namespace {

// What the solver returns for a list of one square: the move there fills the board, so
// its count of flips is all the score needs, and nothing is written or pushed. It counts
// as a node all the same.
inline int32_t ScoreLastSquare(Side side, int32_t discBalance, int32_t square) {
    const int32_t flipped = CountFlips(side, TopBoard(), square);
    if (flipped == 0) return NO_MOVES;
    CountNode();
    return discBalance + 2 * flipped + 1;
}

// A child's search, with a child of one square scored here rather than by a call.
inline int32_t SearchChild(Side side, int32_t alpha, int32_t beta, int32_t discBalance,
                           const EmptyList* list) {
    if (list->count == 1) return ScoreLastSquare(side, discBalance, list->squares[0]);
    return EndgameSearch(side, alpha, beta, discBalance, list);
}

}  // namespace

int32_t EndgameSearch(Side side, int32_t alpha, int32_t beta, int32_t discBalance,
                      const EmptyList* emptyList) {
    const int32_t empties = emptyList->count;
    if (empties == 1) return ScoreLastSquare(side, discBalance, emptyList->squares[0]);
    BoardLevel level;
    int8_t* const board = TopBoard();
    int32_t moves = 0;
    const int32_t* const squares = emptyList->squares;
    // The child's list, shared by the probe, re-search and pass searches of one move: the
    // parent's squares in the parent's order without entry j. It starts without entry 0;
    // moving on from entry j to j + 1 only puts square j back in place j.
    EmptyList child;
    child.count = empties - 1;
    for (int32_t k = 0; k < empties - 1; ++k)
        child.squares[k] = squares[k + 1];
    for (int32_t j = 0; j < empties; ++j) {
        if (j > 0) child.squares[j - 1] = squares[j - 1];
        // Every square of the list is empty here, so no test precedes the move.
        const int32_t flipped = ApplyMove(side, board, squares[j]);
        if (flipped == 0) continue;
        // The placed disc and the flipped ones now count for the mover, and the flipped
        // ones no longer for the opponent.
        const int32_t balance = discBalance + 2 * flipped + 1;
        CountNode();
        ++moves;

        const int32_t probe = SearchChild(-side, -alpha - 1, -alpha, -balance, &child);
        int32_t score = -probe;
        if (alpha < score && score < beta) {
            score = -SearchChild(-side, -beta, -score, -balance, &child);
        } else if (probe == NO_MOVES) {
            const int32_t again = SearchChild(side, alpha, alpha + 1, balance, &child);
            if (alpha < again && again < beta) {
                score = SearchChild(side, again, beta, balance, &child);
            } else if (again == NO_MOVES) {
                // The game is over with empties - 1 squares empty and 65 - empties discs
                // on the board; the opponent has none left exactly when they are all ours.
                const bool wipedOut = balance == BOARD_SQUARES + 1 - empties;
                score = wipedOut ? BOARD_SQUARES + empties - 1 : balance;
            } else {
                score = again;
            }
        }
        if (ThinkStopRequested()) return alpha;

        if (score > alpha) {
            alpha = score;
            if (score >= beta) return score;
        }
        RefreshTop();
    }
    return moves > 0 ? alpha : NO_MOVES;
}

}  // namespace orvane
