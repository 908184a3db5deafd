#pragma once

// The root driver written out plainly from its rules, over plain boards and the tests'
// second implementation of the searches (SearchReference.h): the level split, the root
// moves in ascending square order, the shuffle, the midgame iterations, the endgame
// phase with its window and cut-off, the sorts and the reports. It gives what a host
// would see at every write of a think, and the order and scores of every phase.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "board/BoardCounts.h"
#include "eval/Evaluate.h"
#include "search/Scores.h"
#include "search/tests/HostView.h"
#include "search/tests/SearchReference.h"
#include "testsupport/RandomPositions.h"

namespace orvane::testing {

// One midgame iteration or one endgame phase.
struct ReferencePhase {
    std::string label;
    std::vector<int32_t> order;   // the root moves in the order they were searched
    std::vector<int32_t> scores;  // their scores in that order; NO_MOVES after a cut-off
    std::vector<int64_t> nodes;   // what each searched move cost, the root move included
};

// The shuffle's generator, written out from its formula.
class ReferenceRandom {
  public:
    explicit ReferenceRandom(uint32_t seed) : state_(seed) {}
    int32_t Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
    }

  private:
    uint32_t state_;
};

// The root side's legal moves in ascending square order, shuffled as a think seeded with
// `seed` shuffles them.
inline std::vector<int32_t> ReferenceShuffledMoves(const BoardArray& root, Side side,
                                                   uint32_t seed) {
    std::vector<int32_t> moves = LegalMoves(root, side);
    const int32_t count = static_cast<int32_t>(moves.size());
    if (count > 1) {
        ReferenceRandom random(seed);
        for (int32_t j = 0; j < count; ++j)
            std::swap(moves[j], moves[random.Next() % count]);
    }
    return moves;
}

// The score for `side` of its root move on `square`, searched `depth` plies in all as the
// root searches it: a null window just above alpha, a re-search from the probe's result,
// and the pass rule.
inline int32_t ReferenceMidgameRootMove(const BoardArray& root, Side side, int32_t square,
                                        int32_t alpha, int32_t depth, int64_t& nodes) {
    const BoardArray child = *Played(root, side, square);
    ++nodes;
    if (depth == 1) return Evaluate(child.data(), side);
    const std::vector<int32_t> squares = EmptySquares(child);
    const int32_t below = depth - 1;
    int32_t score = -ProbingMidgame(child, squares, -side, -alpha - 1, -alpha, below, nodes);
    if (alpha < score && score < MIDGAME_WINDOW) {
        return -ProbingMidgame(child, squares, -side, -MIDGAME_WINDOW, -score, below, nodes);
    }
    if (score != PASS_SIGNAL) return score;
    const int32_t again = ProbingMidgame(child, squares, side, alpha, alpha + 1, below, nodes);
    if (alpha < again && again < MIDGAME_WINDOW) {
        return ProbingMidgame(child, squares, side, again, MIDGAME_WINDOW, below, nodes);
    }
    if (again == NO_MOVES) return MIDGAME_DISC_SCALE * FinalScoreOf(child.data(), side);
    return again;
}

// The same for the endgame phase within (alpha, beta), on the disc-difference scale.
inline int32_t ReferenceEndgameRootMove(const BoardArray& root, Side side, int32_t square,
                                        int32_t alpha, int32_t beta, int64_t& nodes) {
    const BoardArray child = *Played(root, side, square);
    ++nodes;
    int32_t score = -ProbingEndgame(child, -side, -alpha - 1, -alpha, nodes);
    if (alpha < score && score < beta) {
        return -ProbingEndgame(child, -side, -beta, -score, nodes);
    }
    if (score != PASS_SIGNAL) return score;
    const int32_t again = ProbingEndgame(child, side, alpha, alpha + 1, nodes);
    if (alpha < again && again < beta) return ProbingEndgame(child, side, again, beta, nodes);
    if (again == NO_MOVES) return FinalScoreOf(child.data(), side);
    return again;
}

// One midgame iteration of `depth` plies over the moves in `order`: every move searched.
inline ReferencePhase ReferenceMidgameIteration(const BoardArray& root, Side side,
                                                const std::vector<int32_t>& order, int32_t depth) {
    ReferencePhase phase{"", order, {}, {}};
    int32_t alpha = -MIDGAME_WINDOW;
    for (int32_t square : order) {
        int64_t nodes = 0;
        const int32_t score = ReferenceMidgameRootMove(root, side, square, alpha, depth, nodes);
        phase.scores.push_back(score);
        phase.nodes.push_back(nodes);
        alpha = std::max(alpha, score);
    }
    return phase;
}

// One endgame phase over the moves in `order` with the window (alpha, beta): a move that
// reaches beta ends it, and the moves after it keep NO_MOVES.
inline ReferencePhase ReferenceEndgamePhase(const BoardArray& root, Side side,
                                            const std::vector<int32_t>& order, int32_t alpha,
                                            int32_t beta) {
    ReferencePhase phase{"", order, std::vector<int32_t>(order.size(), NO_MOVES), {}};
    for (size_t k = 0; k < order.size(); ++k) {
        int64_t nodes = 0;
        const int32_t score = ReferenceEndgameRootMove(root, side, order[k], alpha, beta, nodes);
        phase.scores[k] = score;
        phase.nodes.push_back(nodes);
        if (score > alpha) {
            alpha = score;
            if (score >= beta) break;
        }
    }
    return phase;
}

// The phase's moves by score, highest first; equal scores keep their order.
inline std::vector<int32_t> SortedByScore(const ReferencePhase& phase) {
    std::vector<size_t> index(phase.order.size());
    std::iota(index.begin(), index.end(), 0);
    std::stable_sort(index.begin(), index.end(),
                     [&](size_t a, size_t b) { return phase.scores[a] > phase.scores[b]; });
    std::vector<int32_t> sorted;
    for (size_t i : index)
        sorted.push_back(phase.order[i]);
    return sorted;
}

inline int32_t BestSortedScore(const ReferencePhase& phase) {
    return *std::max_element(phase.scores.begin(), phase.scores.end());
}

struct ReferenceThink {
    std::vector<HostView> timeline;  // the host's view after every write, in order
    std::vector<ReferencePhase> phases;
};

inline std::string FormatLabel(const char* format, int32_t number) {
    char label[32];
    std::snprintf(label, sizeof label, format, number);
    return label;
}

// A whole think on `root` for `side` at `level`, for a root side with at least one legal
// move. Its clock reads `seed` throughout, so the generator is seeded with it and every
// report stamps it.
inline ReferenceThink ReferenceRootDriver(const BoardArray& root, Side side, int32_t level,
                                          uint32_t seed) {
    ReferenceThink think;
    HostView view{"", 0, STALE_RESULT, STALE_RESULT, 0, 0};
    const auto write = [&] { think.timeline.push_back(view); };
    const auto report = [&](int32_t move, int32_t score) {
        view.bestMove = move;
        write();
        view.bestScore = score;
        write();
        view.updateTime = static_cast<int32_t>(seed);
        write();
    };

    const int32_t depth = level / 100;
    const int32_t threshold = level % 100;
    const int32_t empties = CountEmptiesOf(root.data());
    const bool endgame = empties <= threshold;
    std::vector<int32_t> moves = ReferenceShuffledMoves(root, side, seed);
    const int32_t count = static_cast<int32_t>(moves.size());
    const int32_t total = count + 2;
    int32_t step = 1;

    report(moves[0], NO_MOVES);
    view.progress = 255 / total;
    write();
    if (count == 1) {
        view.label = "NoBranch";
        write();
        view.progress = 256;
        write();
        return think;
    }

    // Counts the phase's nodes, with a progress write before each root move when the
    // phase is the counted one, and reports its best move.
    const auto account = [&](ReferencePhase phase, bool counted) {
        for (int64_t nodes : phase.nodes) {
            if (counted) {
                ++step;
                view.progress = step * 255 / total;
                write();
            }
            view.nodeCount += static_cast<int32_t>(nodes);
        }
        moves = SortedByScore(phase);
        report(moves[0], BestSortedScore(phase));
        think.phases.push_back(std::move(phase));
    };

    if (empties > depth && depth >= 1) {
        for (int32_t d = 1; d <= depth; ++d) {
            const bool counted = d == depth && !endgame;
            view.label = FormatLabel(counted ? "STD LV-%d" : "STD PS-%d", d);
            write();
            ReferencePhase phase = ReferenceMidgameIteration(root, side, moves, d);
            phase.label = view.label;
            account(std::move(phase), counted);
        }
    }
    if (endgame) {
        const bool winLossDraw = empties > threshold - 2;
        view.label = FormatLabel(winLossDraw ? "WLD L-%d" : "EXT L-%d", empties);
        write();
        const int32_t window = winLossDraw ? WLD_WINDOW : EXACT_WINDOW;
        ReferencePhase phase = ReferenceEndgamePhase(root, side, moves, -window, window);
        phase.label = view.label;
        account(std::move(phase), true);
    }
    view.progress = 256;
    write();
    return think;
}

}  // namespace orvane::testing
