#pragma once

#include <cstdint>

#include "search/Scores.h"

namespace orvane {

// Who moves in the position after a move: the opponent, or the same side again when the
// opponent must pass.
enum class NextToMove { OPPONENT, SAME_SIDE };

// The score of a move just played, for the side that played it, within (alpha, beta): the
// searches' one rule. The opponent's reply is probed with a null window above alpha and
// searched again, from the probe's result up to beta, when the probe lands inside the
// window. When the opponent must pass, the same side plays on from the same position under
// its own window, by the same probe and re-search; when it cannot move either, the game is
// over and `gameOver()` scores it. Otherwise the probe's score stands: at most alpha, or at
// least beta.
//
// `search(next, low, high)` searches the position after the move for the side `next`
// names, within (low, high) in that side's view, and returns NO_MOVES when it cannot move.
template <typename ChildSearch, typename GameOverScore>
[[gnu::always_inline]] inline int32_t ScoreOfMove(int32_t alpha, int32_t beta, ChildSearch&& search,
                                                  GameOverScore&& gameOver) {
    const int32_t probe = search(NextToMove::OPPONENT, -alpha - 1, -alpha);
    const int32_t score = -probe;
    if (alpha < score && score < beta) return -search(NextToMove::OPPONENT, -beta, -score);
    if (probe != NO_MOVES) return score;
    const int32_t again = search(NextToMove::SAME_SIDE, alpha, alpha + 1);
    if (alpha < again && again < beta) return search(NextToMove::SAME_SIDE, again, beta);
    if (again == NO_MOVES) return gameOver();
    return again;
}

}  // namespace orvane
