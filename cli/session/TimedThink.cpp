#include "cli/session/TimedThink.h"

#include "cli/session/Levels.h"
#include "cli/session/ThinkDisplay.h"

namespace orvane::cli {
namespace {

// The deepest midgame depth a level can name.
constexpr int32_t DEPTH_MAX = LEVEL_MAX / LEVEL_DEPTH_FACTOR;
// Where a solve follows, the midgame gets this share of the time at most: enough for a
// sound fallback move, the rest for the solve.
constexpr double MIDGAME_SHARE_BEFORE_SOLVE = 0.25;

bool Scored(const ThinkSnapshot& think) {
    return think.bestMove >= 0 && think.bestScore != NO_SCORE && think.scale != ScoreScale::None;
}

}  // namespace

ThinkSnapshot ThinkForTime(HostSession& session, const Position& position, double seconds,
                           std::FILE* out, bool redraw) {
    const int32_t empties = CountEmpties(position.board);
    const bool solve = empties <= SOLVE_ATTEMPT_EMPTIES;
    ThinkSnapshot midgame;
    midgame.side = position.side;
    double left = seconds;
    if (empties >= 2) {
        // Threshold 0: the think deepens the midgame only, to empties - 1 plies at most.
        const int32_t depth = empties - 1 < DEPTH_MAX ? empties - 1 : DEPTH_MAX;
        const double share = solve ? seconds * MIDGAME_SHARE_BEFORE_SOLVE : seconds;
        midgame =
            ThinkWithStatus(session, position, depth * LEVEL_DEPTH_FACTOR, share, out, redraw);
        // A single legal move needs no more thought.
        if (!solve || midgame.label == "NoBranch" || midgame.bestMove < 0) return midgame;
        left -= midgame.elapsedMs / 1000.0;
    }
    const int32_t level =
        empties <= EXACT_ATTEMPT_EMPTIES ? ExactSolveLevel(empties) : WinLossDrawLevel(empties);
    ThinkSnapshot solved =
        ThinkWithStatus(session, position, level, left > 0.001 ? left : 0.001, out, redraw);
    solved.nodes += midgame.nodes;
    solved.elapsedMs += midgame.elapsedMs;
    if (Scored(solved) && !solved.stopped) return solved;
    if (!Scored(midgame)) return solved;
    // The solve ran out of time: the midgame's move stands.
    midgame.nodes = solved.nodes;
    midgame.elapsedMs = solved.elapsedMs;
    midgame.stopped = true;
    return midgame;
}

}  // namespace orvane::cli
