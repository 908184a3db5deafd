#include "cli/session/Solver.h"

#include "cli/session/Levels.h"

namespace orvane::cli {
namespace {

constexpr uint32_t POLL_MS = 2;

int32_t Sign(int32_t value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// The judgement of the position before a move (or pass) whose successor was judged.
Judgement Before(int32_t move, Judgement after) {
    after.move = move;
    if (after.score != NO_SCORE) after.score = -after.score;
    return after;
}

}  // namespace

Judgement Judge(HostSession& session, const Position& position, const LevelChoice& levelOf,
                const PollCallback& onPoll) {
    const std::vector<int32_t> moves = session.LegalMoves(position);
    if (moves.empty()) {
        Position passed = position;
        passed.side = -position.side;
        if (!session.HasLegalMove(passed, passed.side)) {
            Judgement over;
            over.move = GAME_OVER_MOVE;
            over.score = FinalScore(position.board, position.side);
            over.scale = ScoreScale::ExactDiscs;
            return over;
        }
        return Before(PASS, Judge(session, passed, levelOf, onPoll));
    }
    if (moves.size() == 1) {
        Position child = position;
        session.Play(child, moves.front());
        return Before(moves.front(), Judge(session, child, levelOf, onPoll));
    }
    Judgement judgement;
    judgement.move = moves.front();
    if (!session.StartThink(position, levelOf(position))) {
        judgement.stopped = true;
        return judgement;
    }
    const ThinkSnapshot result = WatchThink(session, onPoll, POLL_MS);
    if (result.bestMove >= 0) judgement.move = result.bestMove;
    judgement.score = result.bestScore;
    judgement.scale = result.scale;
    judgement.label = result.label;
    judgement.nodes = result.nodes;
    judgement.elapsedMs = result.elapsedMs;
    judgement.stopped = result.stopped;
    return judgement;
}

Judgement Solve(HostSession& session, const Position& position, bool winLossDraw,
                const PollCallback& onPoll) {
    const LevelChoice levelOf = [winLossDraw](const Position& at) {
        const int32_t empties = CountEmpties(at.board);
        return winLossDraw ? WinLossDrawLevel(empties) : ExactSolveLevel(empties);
    };
    Judgement judgement = Judge(session, position, levelOf, onPoll);
    if (winLossDraw && judgement.score != NO_SCORE) judgement.score = Sign(judgement.score);
    return judgement;
}

}  // namespace orvane::cli
