/*
 * Judges positions by first playing out the moves that leave no choice, then running one think
 * where a choice comes, and carrying the answer back to the starting position. Judge is the common
 * path: FollowForcedMoves finds the position, RunningThink searches it, and BeforeLine restores
 * the first move and the point of view. Solving and following the best line to the end of the game
 * are built on top of it.
 */
#include "cli/session/Solver.h"

#include "cli/formats/Text.h"
#include "cli/session/Levels.h"
#include "cli/session/RunningThink.h"

namespace orvane::cli {
namespace {}  // namespace

Judgement JudgementOf(const ThinkSnapshot& think) {
    Judgement judgement;
    judgement.move = think.bestMove;
    judgement.score = think.bestScore;
    judgement.scale = think.scale;
    judgement.label = think.label;
    judgement.nodes = think.nodes;
    judgement.elapsedMs = think.elapsedMs;
    judgement.stopped = think.stopped;
    return judgement;
}

// The loop ends because a forced move fills a square, and a pass is recorded only when the game is
// not over, so the other side can move next.
ForcedLine FollowForcedMoves(HostSession& session, const Position& position) {
    ForcedLine line;
    line.reached = position;
    while (true) {
        const std::vector<int32_t> moves = session.LegalMoves(line.reached);
        if (moves.size() >= 2) return line;
        if (moves.size() == 1) {
            line.moves.push_back(moves.front());
            session.Play(line.reached, moves.front());
            continue;
        }
        if (session.GameOver(line.reached)) {
            line.over = true;
            return line;
        }
        line.moves.push_back(PASS);
        line.reached.side = -line.reached.side;
    }
}

Judgement BeforeLine(const ForcedLine& line, Judgement reached) {
    if (line.moves.empty()) return reached;
    reached.move = line.moves.front();
    // A reached score of +6 after one forced move is -6 for the starting side; after a pass and a
    // forced move the same side is to move again and it stays +6.
    if (reached.score != NO_SCORE && line.moves.size() % 2 == 1) reached.score = -reached.score;
    return reached;
}

Judgement Judge(HostSession& session, const Position& position, const LevelChoice& levelOf,
                const PollCallback& onPoll) {
    const ForcedLine line = FollowForcedMoves(session, position);
    Judgement judgement;
    if (line.over) {
        judgement.move = GAME_OVER_MOVE;
        // No think runs here, so the nodes and time stay 0.
        judgement.score = FinalScore(line.reached.board, line.reached.side);
        judgement.scale = ScoreScale::ExactDiscs;
        return BeforeLine(line, judgement);
    }
    // The line stopped at a position with at least two legal moves, so front() is valid. This move
    // stands in when the think gives none.
    judgement.move = session.LegalMoves(line.reached).front();
    // The level is chosen for the reached position, which has fewer empty squares than the given
    // one once forced moves have been played.
    RunningThink think(session, line.reached, levelOf(line.reached));
    if (!think.started()) {
        judgement.stopped = true;
        return BeforeLine(line, judgement);
    }
    ThinkSnapshot result = think.RunUntil(
        [&](const ThinkSnapshot& running, const ThinkSnapshot&) { return onPoll(running); });
    // A think stopped before its first report has no move of its own.
    if (result.bestMove < 0) result.bestMove = judgement.move;
    return BeforeLine(line, JudgementOf(result));
}

Judgement JudgeBySolving(HostSession& session, const Position& position, bool winLossDraw,
                         const PollCallback& onPoll) {
    const LevelChoice levelOf = [winLossDraw](const Position& at) {
        const int32_t empties = CountEmpties(at.board);
        return MeasuredSolveLevel(empties, winLossDraw);
    };
    Judgement judgement = Judge(session, position, levelOf, onPoll);
    // A forced line to the end of the game is scored in discs, so +12 is cut to 1 here.
    if (winLossDraw && judgement.score != NO_SCORE) judgement.score = Sign(judgement.score);
    return judgement;
}

std::optional<Position> EndOfBestLine(HostSession& session, const Position& position,
                                      int32_t firstMove, const PollCallback& onPoll,
                                      uint64_t& nodes) {
    Position at = position;
    int32_t move = firstMove;
    while (move != GAME_OVER_MOVE) {
        if (!session.Play(at, move)) return std::nullopt;
        const Judgement next = JudgeBySolving(session, at, false, onPoll);
        // Added before the check for a stop, so the nodes of an interrupted solve count too.
        nodes += next.nodes;
        if (next.stopped) return std::nullopt;
        // After a forced move Judge names that move, so the line advances one move or pass per
        // round; GAME_OVER_MOVE comes only when nothing is left to play.
        move = next.move;
    }
    return at;
}

}  // namespace orvane::cli
