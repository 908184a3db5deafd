#include "cli/session/TimedThink.h"

#include <algorithm>

#include "cli/formats/Text.h"
#include "cli/os/Interrupt.h"
#include "cli/session/ResultLabel.h"
#include "cli/session/ThinkDisplay.h"

namespace orvane::cli {
namespace {

using hostkit::EXACT_REACH;
using hostkit::ResultReach;
using hostkit::WIN_LOSS_DRAW_REACH;

// The level whose complete think gives `result`, the result of a think on a position with
// `empties` empty squares.
int32_t LevelOfResult(const ThinkSnapshot& result, int32_t empties) {
    const int32_t reach = ResultReach(result.label);
    if (reach == EXACT_REACH) return ExactSolveLevel(empties);
    if (reach == WIN_LOSS_DRAW_REACH) return WinLossDrawLevel(empties);
    return OrvaneLevel(reach, 0);
}

}  // namespace

TimedThink ThinkForTime(HostSession& session, const Position& position, double seconds,
                        std::FILE* out, bool redraw) {
    TimedThink timed;
    timed.result.side = position.side;
    timed.result.stopped = true;
    const int32_t empties = CountEmpties(position.board);
    const uint32_t start = session.Now();
    const uint32_t deadline = start + Milliseconds(seconds);
    ThinkStatus status(session, out, redraw);
    uint64_t nodes = 0;
    bool timeUp = false;
    // One think at `level` until `stop`; its result is kept when it reaches further.
    const auto think = [&](int32_t level, ThinkStop stop) {
        stop.haveMove = timed.thinks > 0;
        if (!stop.deadlineMs) stop.deadlineMs = deadline;
        const ThinkSnapshot result = RunThink(
            session, position, level, stop,
            [&](const ThinkSnapshot& running, const ThinkSnapshot& found) {
                // The deepest complete result so far; before the first one, the think as
                // it runs.
                ThinkSnapshot shown = found;
                if (timed.thinks == 0 && found.label.empty()) shown = running;
                if (timed.thinks > 0 &&
                    ResultReach(found.label) <= ResultReach(timed.result.label)) {
                    shown = timed.result;
                }
                // The bar shows the time used: the deep think's own progress
                // stays near its start.
                const uint32_t used = session.Now() - start;
                const uint32_t total = deadline - start;
                shown.progress = total == 0 ? ORVANE_PROGRESS_DONE - 1
                                            : static_cast<int32_t>(std::min<uint64_t>(
                                                  uint64_t{used} * ORVANE_PROGRESS_DONE / total,
                                                  ORVANE_PROGRESS_DONE - 1));
                shown.nodes = nodes + running.nodes;
                shown.elapsedMs = session.Now() - start;
                status.Update(shown);
            });
        if (result.bestMove < 0 && result.stopped) {
            timeUp = true;  // the module could not start it
            return result;
        }
        if (timed.thinks == 0) timed.firstLevel = level;
        ++timed.thinks;
        timed.lastLevel = level;
        nodes += result.nodes;
        timeUp = static_cast<int32_t>(session.Now() - deadline) >= 0 || InterruptRequested();
        if (timed.thinks == 1 || ResultReach(result.label) > ResultReach(timed.result.label)) {
            timed.result = result;
            timed.level = LevelOfResult(result, empties);
        }
        return result;
    };

    if (empties <= TIMED_SOLVE_EMPTIES) {
        // One think: a short midgame for a sound fallback, then the exact solve, which
        // starts from the midgame's move order.
        const ThinkSnapshot solve = think(TimedSolveLevel(empties), {});
        timed.solved = !solve.stopped && ResultReach(solve.label) == EXACT_REACH;
    } else {
        ThinkStop stop;
        stop.enoughReach = empties - TIMED_SOLVE_DISTANCE;
        const ThinkSnapshot midgame = think(TimedMidgameLevel(empties), stop);
        const bool reached = ResultReach(midgame.label) >= stop.enoughReach;
        bool solve = empties <= MOST_SOLVED_EMPTIES && !timeUp && midgame.label != "NoBranch" &&
                     (reached || !midgame.stopped);
        if (solve) {
            const ThinkSnapshot wld = think(TimedSolveLevel(empties, true), {});
            solve = !timeUp && !wld.stopped;
        }
        if (solve) {
            const ThinkSnapshot exact = think(TimedSolveLevel(empties), {});
            timed.solved = !exact.stopped && ResultReach(exact.label) == EXACT_REACH;
        }
    }
    timed.result.nodes = nodes;
    timed.result.elapsedMs = session.Now() - start;
    timed.result.stopped = !timed.solved && timed.result.label != "NoBranch";
    // The bar at the end: the work done, or the time used up.
    timed.result.progress = timed.result.stopped ? ORVANE_PROGRESS_DONE - 1 : ORVANE_PROGRESS_DONE;
    if (timed.thinks > 0) status.Finish(timed.result);
    return timed;
}

}  // namespace orvane::cli
