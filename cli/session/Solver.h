#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

using PollCallback = std::function<bool(const ThinkSnapshot&)>;
using LevelChoice = std::function<int32_t(const Position&)>;

Judgement Judge(HostSession& session, const Position& position, const LevelChoice& levelOf,
                const PollCallback& onPoll);

// The exact value (or, with `winLossDraw`, its sign) of a position under best play.
Judgement Solve(HostSession& session, const Position& position, bool winLossDraw,
                const PollCallback& onPoll);

}  // namespace orvane::cli
