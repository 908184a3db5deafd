#include "cli/session/ThinkDisplay.h"

#include "cli/formats/Text.h"
#include "cli/os/Interrupt.h"
#include "cli/os/Terminal.h"
#include "cli/session/RunningThink.h"

namespace orvane::cli {
namespace {

constexpr uint32_t REDRAW_MS = 100;
// A think makes its first report (a legal move) at once; a stop waits for it this long at
// most, so that a host always has a move to play.
constexpr uint32_t FIRST_REPORT_GRACE_MS = 1000;

// Whether a think stops now, at `now` ms on the session's clock: once the deadline has
// come, as soon as there is a move to play.
bool TimeIsUp(uint32_t now, uint32_t deadlineMs, bool haveMove) {
    const int32_t past = static_cast<int32_t>(now - deadlineMs);
    return past >= 0 && (haveMove || past >= static_cast<int32_t>(FIRST_REPORT_GRACE_MS));
}

}  // namespace

ThinkStatus::ThinkStatus(HostSession& session, std::FILE* out, bool redraw)
    : session_(session), printer_(out, redraw, TerminalColumns), redraw_(redraw) {
    lastDrawn_ = session.Now() - REDRAW_MS;
}

void ThinkStatus::Update(const ThinkSnapshot& snapshot) {
    const uint32_t now = session_.Now();
    if (redraw_ && now - lastDrawn_ < REDRAW_MS) return;
    printer_.Update(snapshot);
    lastDrawn_ = now;
}

ThinkSnapshot ThinkUntil(HostSession& session, const Position& position, int32_t level,
                         const ThinkStop& stop, const OnThinkPoll& onPoll) {
    RunningThink think(session, position, level);
    return think.RunUntil([&](const ThinkSnapshot& running, const ThinkSnapshot& result) {
        const bool haveMove = stop.haveMove || running.progress > 0;
        if (stop.deadlineMs && TimeIsUp(session.Now(), *stop.deadlineMs, haveMove)) return false;
        // Ctrl-C stops the think as soon as it has a move to give.
        if (InterruptRequested() && haveMove) return false;
        if (stop.enoughReach > 0 && hostkit::ResultReach(result.label) >= stop.enoughReach) {
            return false;
        }
        onPoll(running, result);
        return true;
    });
}

ThinkSnapshot ThinkWithStatus(HostSession& session, const Position& position, int32_t level,
                              std::optional<double> seconds, std::FILE* out, bool redraw) {
    ThinkStatus status(session, out, redraw);
    ThinkStop stop;
    if (seconds) stop.deadlineMs = session.Now() + Milliseconds(*seconds);
    const ThinkSnapshot result = ThinkUntil(
        session, position, level, stop,
        [&](const ThinkSnapshot& running, const ThinkSnapshot&) { status.Update(running); });
    if (result.bestMove >= 0 || !result.stopped) status.Finish(result);
    return result;
}

}  // namespace orvane::cli
