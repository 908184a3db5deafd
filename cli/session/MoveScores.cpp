/*
 * Builds a ranked move list and an expected continuation out of separate thinks. Both play moves
 * on a copy of the position and ask Judge about what results, with a level chosen by Shallower for
 * the position the think really runs on. Scores from Judge belong to the side to move there, so
 * the ranking turns them round before it compares them.
 */
#include "cli/session/MoveScores.h"

#include <algorithm>

#include "cli/session/Levels.h"

namespace orvane::cli {
namespace {

// `level` with its midgame depth `plies` shallower (at least one ply), brought within the
// position.
int32_t Shallower(int32_t level, int32_t plies, const Position& at) {
    // Depth 10 less 1 ply gives 9, and a depth of 0 or 1 gives 1; the threshold is unchanged.
    const int32_t depth = std::max(1, OrvaneLevelDepth(level) - plies);
    return LevelThatSearches(OrvaneLevel(depth, OrvaneLevelThreshold(level)),
                             CountEmpties(at.board));
}

// A judgement on one scale for ordering moves: a disc difference counts as the search
// counts a decided game, 1000 units a disc; a win/loss/draw as a whole board of discs.
int64_t OrderKey(const Judgement& judged) {
    // Unscored moves sort behind all scored ones.
    if (judged.score == NO_SCORE) return INT64_MIN;
    switch (judged.scale) {
        case ScoreScale::ExactDiscs:
            // An exact +3 becomes 3000 and so ranks above a midgame score of 2500; a proven win
            // ranks with a win by the whole board. The 64-bit type keeps the products from
            // overflowing.
            return int64_t{judged.score} * MIDGAME_DISC_UNITS;
        case ScoreScale::WinLossDraw:
            return int64_t{judged.score > 0   ? 1
                           : judged.score < 0 ? -1
                                              : 0} *
                   MIDGAME_DISC_UNITS * SQUARES;
        case ScoreScale::EvaluationUnits:
        case ScoreScale::None:
            break;
    }
    return judged.score;
}

}  // namespace

std::vector<ScoredMove> ScoreEveryMove(HostSession& session, const Position& position,
                                       int32_t level, const PollCallback& onPoll) {
    std::vector<ScoredMove> scored;
    for (const int32_t move : session.LegalMoves(position)) {
        Position after = position;
        session.Play(after, move);
        const LevelChoice levelOf = [level](const Position& at) { return Shallower(level, 1, at); };
        Judgement judged = Judge(session, after, levelOf, onPoll);
        // One stopped think discards the whole list, since a partial ranking could miss the best
        // move. A position without legal moves also gives an empty list.
        if (judged.stopped) return {};
        // NO_SCORE is a marker, not a number: negated, OrderKey would no longer recognise it.
        if (judged.score != NO_SCORE) judged.score = -judged.score;
        // Judge left the opponent's reply here; the caller wants the move that was scored.
        judged.move = move;
        scored.push_back({move, judged});
    }
    // Stable, so moves with equal keys keep the order of LegalMoves.
    std::stable_sort(scored.begin(), scored.end(), [](const ScoredMove& a, const ScoredMove& b) {
        return OrderKey(a.judged) > OrderKey(b.judged);
    });
    return scored;
}

std::vector<int32_t> ExpectedLine(HostSession& session, const Position& after, int32_t level,
                                  int32_t plies, const PollCallback& onPoll) {
    std::vector<int32_t> line;
    Position at = after;
    const uint32_t start = session.Now();
    // One start time serves all the thinks of the line, so the limit is on their sum. The unsigned
    // difference stays right when the millisecond clock wraps.
    const PollCallback inTime = [&](const ThinkSnapshot& running) {
        return onPoll(running) && session.Now() - start < EXPECTED_LINE_MS;
    };
    for (int32_t ply = 1; ply <= plies; ++ply) {
        const LevelChoice levelOf = [level, ply](const Position& reached) {
            const int32_t capped =
                OrvaneLevel(std::min(OrvaneLevelDepth(level), EXPECTED_LINE_DEPTH + ply - 1),
                            OrvaneLevelThreshold(level));
            return Shallower(capped, ply, reached);
        };
        const Judgement next = Judge(session, at, levelOf, inTime);
        // A move from a stopped think is dropped; the moves found before it are kept.
        if (next.stopped || next.move == GAME_OVER_MOVE || next.move < PASS) break;
        if (!session.Play(at, next.move)) break;
        line.push_back(next.move);
    }
    return line;
}

}  // namespace orvane::cli
