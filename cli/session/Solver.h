#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/formats/Position.h"
#include "cli/session/HostSession.h"
#include "cli/session/ThinkSnapshot.h"

namespace orvane::cli {

// What the engine makes of a position, for the side to move. The host plays itself what a
// think cannot answer: a pass (a think needs a legal move), the only legal move (a think
// reports no score for it; the position after it is judged instead) and the end of the
// game (scored by the host: empty squares count for nobody, a wipe-out is 64 plus the
// empty squares).
struct Judgement {
    int32_t move = PASS;  // the best move, PASS for a pass, GAME_OVER_MOVE when it is over
    int32_t score = NO_SCORE;
    ScoreScale scale = ScoreScale::None;
    std::string label;  // the phase label of the think that gave the score
    uint64_t nodes = 0;
    uint32_t elapsedMs = 0;
    bool stopped = false;  // a poll asked to stop, or the think could not start
};

inline constexpr int32_t GAME_OVER_MOVE = -2;

// A think's result as the judgement of the position it ran on.
Judgement JudgementOf(const ThinkSnapshot& think);

// The moves that leave the side to move no choice, played out from a position: passes and
// single legal moves, up to the first position with two or more legal moves or the end of
// the game. A think runs only on such a position; what it finds there is the value of the
// position the line starts from, seen from the other side after an odd number of moves.
struct ForcedLine {
    std::vector<int32_t> moves;  // PASS or the only legal move, in the order played
    Position reached;            // where the choice (or the game's end) comes
    bool over = false;           // the game ended on the way, or had ended already
};

ForcedLine FollowForcedMoves(HostSession& session, const Position& position);

// A judgement of `line.reached` as the judgement of the position the line starts from: its
// first move, and the score from that position's side to move.
Judgement BeforeLine(const ForcedLine& line, Judgement reached);

using PollCallback = std::function<bool(const ThinkSnapshot&)>;
using LevelChoice = std::function<int32_t(const Position&)>;

Judgement Judge(HostSession& session, const Position& position, const LevelChoice& levelOf,
                const PollCallback& onPoll);

// The exact value (or, with `winLossDraw`, its sign) of a position under best play.
Judgement JudgeBySolving(HostSession& session, const Position& position, bool winLossDraw,
                         const PollCallback& onPoll);

// Where the engine's best play from `position` ends: `firstMove` (the best move an exact
// solve of `position` found) is played, then each position on the way is solved exactly and
// its best move played. nullopt when a poll stopped a solve. `nodes` grows by the nodes of
// these solves.
std::optional<Position> EndOfBestLine(HostSession& session, const Position& position,
                                      int32_t firstMove, const PollCallback& onPoll,
                                      uint64_t& nodes);

}  // namespace orvane::cli
