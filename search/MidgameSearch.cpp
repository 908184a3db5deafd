#include "search/MidgameSearch.h"

#include "board/ApplyMove.h"
#include "board/BoardCounts.h"
#include "board/BoardStack.h"
#include "board/EmptyList.h"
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
    // The list stays as the root child's search found it until that search ends.
    const int32_t count = ModuleEmptyList.count;
    const int32_t* const squares = ModuleEmptyList.squares;
    int32_t moves = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t square = squares[i];
        // The list was built at the root child; squares filled since then are skipped.
        if (board[square] != 0) continue;
        if (ApplyMove(side, board, square) == 0) continue;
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
        RefreshTop();
    }
    return moves > 0 ? alpha : NO_MOVES;
}

}  // namespace orvane
