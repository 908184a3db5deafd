#pragma once

#include <cstdint>
#include <cstdio>

#include "cli/session/HostSession.h"
#include "cli/session/Levels.h"
#include "cli/session/ThinkSnapshot.h"

namespace orvane::cli {

// Thinking for a time rather than at a level, for `analyze --time` and `play --time` or
// `--game-time`. The time goes to as few thinks as can do the work, since the module deepens
// a think one ply at a time by itself and a stopped think keeps its last complete result:
// - up to TIMED_SOLVE_EMPTIES empty squares, one think: the midgame to TIMED_SOLVE_DISTANCE
//   plies before the end (a sound fallback) and then the exact solve;
// - further from the end, one deep midgame think until the time is spent or its last
//   complete depth comes within TIMED_SOLVE_DISTANCE plies of the end; then, in the time
//   left, a win/loss/draw solve and an exact one, each after the midgame to that depth.
// A think that does not finish in time leaves the deepest complete result. Every level
// handed to the module searches the position.
inline constexpr int32_t TIMED_SOLVE_DISTANCE = 8;
inline constexpr int32_t TIMED_SOLVE_EMPTIES = 18;

// The level of the deep midgame think: threshold 0, as deep as a level names and below the
// empty squares (from 2 empty squares on).
inline constexpr int32_t TimedMidgameLevel(int32_t empties) {
    const int32_t deepest = OrvaneLevelDepth(LEVEL_MAX);
    return OrvaneLevel(empties - 1 < deepest ? empties - 1 : deepest, 0);
}

// The level of a solve: the midgame to TIMED_SOLVE_DISTANCE plies short of the end (at
// least one ply, where a midgame fits at all), then the exact solve or, with `winLossDraw`,
// the win/loss/draw one, in one think: the midgame's move order makes the solve several
// times cheaper than a solve on its own (at 20 empty squares 1.8 G nodes instead of 4.3 G).
inline constexpr int32_t TimedSolveLevel(int32_t empties, bool winLossDraw = false) {
    const int32_t depth = empties < 2                          ? 0
                          : empties - TIMED_SOLVE_DISTANCE < 1 ? 1
                                                               : empties - TIMED_SOLVE_DISTANCE;
    const int32_t solve = winLossDraw ? WinLossDrawLevel(empties) : ExactSolveLevel(empties);
    return OrvaneLevel(depth, OrvaneLevelThreshold(solve));
}

struct TimedThink {
    // The deepest complete result, with the label and scale of the phase that computed it;
    // its nodes and time cover every think; stopped unless the position was solved exactly.
    ThinkSnapshot result;
    int32_t level = 0;       // the level whose complete think gives the same result
    int32_t thinks = 0;      // how many thinks ran: 0 when the module could not start one
    int32_t firstLevel = 0;  // the levels of the first and the last of them
    int32_t lastLevel = 0;
    bool solved = false;  // an exact solve completed before the time was up
};

// The side to move has a legal move. The status goes to `out` as one status line over all
// the thinks (nowhere when `out` is null).
TimedThink ThinkForTime(HostSession& session, const Position& position, double seconds,
                        std::FILE* out, bool redraw);

}  // namespace orvane::cli
