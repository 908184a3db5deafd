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

// The thinks of one ThinkForTime: the time they share, the deepest complete result, and one
// status line over all of them.
class TimeSpender {
  public:
    TimeSpender(HostSession& session, const Position& position, double seconds, std::FILE* out,
                bool redraw)
        : session_(session),
          position_(position),
          empties_(CountEmpties(position.board)),
          start_(session.Now()),
          deadline_(start_ + Milliseconds(seconds)),
          status_(session, out, redraw) {
        timed_.result.side = position.side;
        timed_.result.stopped = true;
    }

    // Near the end, one think: a short midgame for a sound fallback, then the exact solve,
    // which starts from the midgame's move order.
    void SolveNearTheEnd() {
        const ThinkSnapshot solve = Think(TimedSolveLevel(empties_), {});
        timed_.solved = !solve.stopped && ResultReach(solve.label) == EXACT_REACH;
    }

    // Further from the end: the deep midgame think until it comes within
    // TIMED_SOLVE_DISTANCE plies of the end; then, in the time left, the win/loss/draw
    // solve and the exact one.
    void DeepThenSolve() {
        ThinkStop stop;
        stop.enoughReach = empties_ - TIMED_SOLVE_DISTANCE;
        const ThinkSnapshot midgame = Think(TimedMidgameLevel(empties_), stop);
        const bool reached = ResultReach(midgame.label) >= stop.enoughReach;
        bool solve = empties_ <= MOST_SOLVED_EMPTIES && !timeUp_ && midgame.label != "NoBranch" &&
                     (reached || !midgame.stopped);
        if (solve) {
            const ThinkSnapshot wld = Think(TimedSolveLevel(empties_, true), {});
            solve = !timeUp_ && !wld.stopped;
        }
        if (solve) {
            const ThinkSnapshot exact = Think(TimedSolveLevel(empties_), {});
            timed_.solved = !exact.stopped && ResultReach(exact.label) == EXACT_REACH;
        }
    }

    // The deepest result, with the nodes and the time of every think.
    TimedThink Finish() {
        timed_.result.nodes = nodes_;
        timed_.result.elapsedMs = session_.Now() - start_;
        timed_.result.stopped = !timed_.solved && timed_.result.label != "NoBranch";
        // The bar at the end: the work done, or the time used up.
        timed_.result.progress =
            timed_.result.stopped ? ORVANE_PROGRESS_DONE - 1 : ORVANE_PROGRESS_DONE;
        if (timed_.thinks > 0) status_.Finish(timed_.result);
        return timed_;
    }

    int32_t empties() const { return empties_; }

  private:
    // One think at `level` until `stop` or the deadline; its result is kept when it reaches
    // further than those before.
    ThinkSnapshot Think(int32_t level, ThinkStop stop) {
        stop.haveMove = timed_.thinks > 0;
        if (!stop.deadlineMs) stop.deadlineMs = deadline_;
        const ThinkSnapshot result =
            ThinkUntil(session_, position_, level, stop,
                       [this](const ThinkSnapshot& running, const ThinkSnapshot& found) {
                           Show(running, found);
                       });
        if (result.bestMove < 0 && result.stopped) {
            timeUp_ = true;  // the module could not start it
            return result;
        }
        if (timed_.thinks == 0) timed_.firstLevel = level;
        ++timed_.thinks;
        timed_.lastLevel = level;
        nodes_ += result.nodes;
        timeUp_ = static_cast<int32_t>(session_.Now() - deadline_) >= 0 || InterruptRequested();
        if (timed_.thinks == 1 || ResultReach(result.label) > ResultReach(timed_.result.label)) {
            timed_.result = result;
            timed_.level = LevelOfResult(result, empties_);
        }
        return result;
    }

    // The status line shows the deepest complete result so far; before the first one, the
    // think as it runs.
    void Show(const ThinkSnapshot& running, const ThinkSnapshot& found) {
        ThinkSnapshot shown = found;
        if (timed_.thinks == 0 && found.label.empty()) shown = running;
        if (timed_.thinks > 0 && ResultReach(found.label) <= ResultReach(timed_.result.label)) {
            shown = timed_.result;
        }
        // The bar shows the time used: the deep think's own progress stays near its start.
        const uint32_t used = session_.Now() - start_;
        const uint32_t total = deadline_ - start_;
        shown.progress =
            total == 0
                ? ORVANE_PROGRESS_DONE - 1
                : static_cast<int32_t>(std::min<uint64_t>(
                      uint64_t{used} * ORVANE_PROGRESS_DONE / total, ORVANE_PROGRESS_DONE - 1));
        shown.nodes = nodes_ + running.nodes;
        shown.elapsedMs = session_.Now() - start_;
        status_.Update(shown);
    }

    HostSession& session_;
    const Position& position_;
    const int32_t empties_;
    const uint32_t start_;
    const uint32_t deadline_;
    ThinkStatus status_;
    uint64_t nodes_ = 0;  // of the thinks ended so far
    bool timeUp_ = false;
    TimedThink timed_;
};

}  // namespace

TimedThink ThinkForTime(HostSession& session, const Position& position, double seconds,
                        std::FILE* out, bool redraw) {
    TimeSpender spender(session, position, seconds, out, redraw);
    if (spender.empties() <= TIMED_SOLVE_EMPTIES) {
        spender.SolveNearTheEnd();
    } else {
        spender.DeepThenSolve();
    }
    return spender.Finish();
}

}  // namespace orvane::cli
