#include "search/MidgameSearch.h"

#include <cassert>

#include "board/ApplyMove.h"
#include "board/BoardCounts.h"
#include "board/BoardStack.h"
#include "board/EmptyList.h"
#include "board/LegalMoves.h"
#include "board/TargetForms.h"
#include "eval/Evaluate.h"
#include "search/Scores.h"
#include "search/StopSignal.h"
#include "search/ThinkRecord.h"

namespace orvane {

int32_t MidgameSearch(Side side, int32_t alpha, int32_t beta, int32_t depth) {
    // The level below keeps this node's position; moves are played on the new top and
    // taken back by refreshing it from there.
    BoardLevel level;
    int8_t* const board = TopBoard();
    // Where square sets fit in registers, the legal squares are found before any move is
    // played: the other squares of the list are passed over without a call, and a side
    // without moves is reported at once. Elsewhere each empty square is tried in turn.
    uint64_t movesLeft = 0;
    if constexpr (SQUARE_SETS_FIT_IN_REGISTERS) {
        movesLeft = LegalMoveBits(side, board);
        if (movesLeft == 0) return NO_MOVES;
    }
    // The list stays as the root child's search found it until that search ends, and
    // holds every square still empty.
    [[maybe_unused]] const int32_t* const end = ModuleEmptyList.squares + ModuleEmptyList.count;
    int32_t moves = 0;
    for (const int32_t* square = ModuleEmptyList.squares;; ++square) {
        if constexpr (SQUARE_SETS_FIT_IN_REGISTERS) {
            // Every legal square comes up before the list ends.
            assert(square != end);
            const uint64_t bit = uint64_t{1} << *square;
            if ((movesLeft & bit) == 0) continue;
            movesLeft ^= bit;
            [[maybe_unused]] const int32_t flipped = ApplyMove(side, board, *square);
            assert(flipped > 0);
        } else {
            if (square == end) break;
            // Squares filled since the list was built are skipped.
            if (board[*square] != 0) continue;
            if (ApplyMove(side, board, *square) == 0) continue;
        }
        CountNode();
        ++moves;

        int32_t score;
        if (depth == 1) {
            score = Evaluate(board, side);
        } else {
            const int32_t probe = MidgameSearch(-side, -alpha - 1, -alpha, depth - 1);
            score = -probe;
            if (alpha < score && score < beta) {
                // The re-search's lower end is the probe's result, not alpha.
                score = -MidgameSearch(-side, -beta, -score, depth - 1);
            } else if (probe == NO_MOVES) {
                // The opponent must pass: the same side plays on, with the same plies left.
                const int32_t again = MidgameSearch(side, alpha, alpha + 1, depth - 1);
                if (alpha < again && again < beta) {
                    score = MidgameSearch(side, again, beta, depth - 1);
                } else if (again == NO_MOVES) {
                    score = MIDGAME_DISC_SCALE * FinalScore(side);
                } else {
                    score = again;
                }
            }
        }
        // A stopped think ignores whatever comes back, so any value will do.
        if (ThinkStopRequested()) return alpha;

        if (score > alpha) {
            alpha = score;
            if (score >= beta) return score;
        }
        if constexpr (SQUARE_SETS_FIT_IN_REGISTERS) {
            // After the last move the level is dropped as it stands.
            if (movesLeft == 0) return alpha;
        }
        RefreshTop();
    }
    return moves > 0 ? alpha : NO_MOVES;
}

}  // namespace orvane
