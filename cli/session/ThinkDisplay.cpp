#include "cli/session/ThinkDisplay.h"

#include "cli/os/Terminal.h"
#include "cli/session/Deepening.h"
#include "cli/session/ResultLabel.h"

namespace orvane::cli {
namespace {

constexpr uint32_t POLL_MS = 2;
constexpr uint32_t REDRAW_MS = 100;
// A think makes its first report (a legal move) at once; a stop waits for it this long at
// most, so that a host always has a move to play.
constexpr uint32_t FIRST_REPORT_GRACE_MS = 1000;
// More thinks than a position has plies cannot be needed: the exact solve comes first.
constexpr int32_t MOST_DEEPENING_THINKS = 64;

uint32_t Milliseconds(double seconds) {
    return static_cast<uint32_t>(seconds * 1000.0 + 0.5);
}

// Whether a think that has run `spent` ms of a limit of `limitMs` stops now: once the limit
// is reached, as soon as there is a move to play.
bool TimeIsUp(uint32_t spent, uint32_t limitMs, bool haveMove) {
    return spent >= limitMs && (haveMove || spent >= limitMs + FIRST_REPORT_GRACE_MS);
}

// Redraws at most every REDRAW_MS on a terminal; a plain printer decides by itself.
class ThrottledPrinter {
  public:
    ThrottledPrinter(HostSession& session, std::FILE* out, bool redraw)
        : session_(session), printer_(out, redraw, TerminalColumns), redraw_(redraw) {
        lastDrawn_ = session.Now() - REDRAW_MS;
    }
    void Update(const ThinkSnapshot& snapshot) {
        const uint32_t now = session_.Now();
        if (redraw_ && now - lastDrawn_ < REDRAW_MS) return;
        printer_.Update(snapshot);
        lastDrawn_ = now;
    }
    void Finish(const ThinkSnapshot& snapshot) { printer_.Finish(snapshot); }

  private:
    HostSession& session_;
    StatusPrinter printer_;
    bool redraw_;
    uint32_t lastDrawn_;
};

}  // namespace

ThinkSnapshot ThinkWithStatus(HostSession& session, const Position& position, int32_t level,
                              std::optional<double> seconds, std::FILE* out, bool redraw) {
    ThinkSnapshot failed;
    failed.side = position.side;
    failed.stopped = true;
    if (!session.StartThink(position, level)) return failed;
    ThrottledPrinter printer(session, out, redraw);
    ResultLabel resultLabel(level, CountEmpties(position.board));
    const uint32_t start = session.Now();
    const uint32_t limitMs = seconds ? Milliseconds(*seconds) : UINT32_MAX;
    const ThinkSnapshot last = WatchThink(
        session,
        [&](const ThinkSnapshot& snapshot) {
            resultLabel.See(snapshot);
            if (TimeIsUp(session.Now() - start, limitMs, snapshot.progress > 0)) return false;
            printer.Update(snapshot);
            return true;
        },
        POLL_MS);
    const ThinkSnapshot result = resultLabel.Settle(last);
    printer.Finish(result);
    return result;
}

DeepenedThink DeepenWithStatus(HostSession& session, const Position& position, double seconds,
                               std::FILE* out, bool redraw) {
    DeepenedThink deepened;
    deepened.result.side = position.side;
    deepened.result.stopped = true;
    const int32_t empties = CountEmpties(position.board);
    const uint32_t start = session.Now();
    const uint32_t limitMs = Milliseconds(seconds);
    ThrottledPrinter printer(session, out, redraw);
    bool timeUp = false;
    for (int32_t step = 1; step <= MOST_DEEPENING_THINKS && !timeUp; ++step) {
        const int32_t level = DeepeningLevel(step, empties);
        if (!session.StartThink(position, level)) break;
        ++deepened.thinks;
        deepened.lastLevel = level;
        ResultLabel resultLabel(level, empties);
        const uint64_t nodesBefore = deepened.nodes;
        const ThinkSnapshot last = WatchThink(
            session,
            [&](const ThinkSnapshot& snapshot) {
                resultLabel.See(snapshot);
                const bool haveMove = step > 1 || snapshot.progress > 0;
                if (TimeIsUp(session.Now() - start, limitMs, haveMove)) return false;
                // The deepest complete result, with the label of the phase that computed it;
                // before the first one, the running think as it is.
                ThinkSnapshot shown = resultLabel.Settle(snapshot);
                if (step == 1 && shown.label.empty()) shown = snapshot;
                if (step > 1 && ResultReach(shown.label) <= ResultReach(deepened.result.label)) {
                    shown = deepened.result;
                }
                shown.progress = snapshot.progress;
                shown.nodes = nodesBefore + snapshot.nodes;
                shown.elapsedMs = session.Now() - start;
                printer.Update(shown);
                return true;
            },
            POLL_MS);
        const ThinkSnapshot result = resultLabel.Settle(last);
        deepened.nodes += result.nodes;
        timeUp = result.stopped || session.Now() - start >= limitMs;
        if (step == 1 || ResultReach(result.label) > ResultReach(deepened.result.label)) {
            deepened.result = result;
            deepened.level = level;
        }
        deepened.solved = !result.stopped && ResultReach(result.label) == EXACT_REACH;
        if (deepened.solved) break;
    }
    deepened.elapsedMs = session.Now() - start;
    deepened.result.nodes = deepened.nodes;
    deepened.result.elapsedMs = deepened.elapsedMs;
    deepened.result.stopped = !deepened.solved;
    deepened.result.progress = deepened.solved ? 256 : deepened.result.progress;
    if (deepened.thinks > 0) printer.Finish(deepened.result);
    return deepened;
}

}  // namespace orvane::cli
