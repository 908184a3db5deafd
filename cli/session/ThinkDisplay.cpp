#include "cli/session/ThinkDisplay.h"

#include "cli/os/Terminal.h"

namespace orvane::cli {
namespace {

constexpr uint32_t POLL_MS = 2;
constexpr uint32_t REDRAW_MS = 100;
// A think makes its first report (a legal move) at once; a stop waits for it this long at
// most, so that a host always has a move to play.
constexpr uint32_t FIRST_REPORT_GRACE_MS = 1000;

}  // namespace

ThinkSnapshot ThinkWithStatus(HostSession& session, const Position& position, int32_t level,
                              std::optional<double> seconds, std::FILE* out, bool redraw) {
    ThinkSnapshot failed;
    failed.side = position.side;
    failed.stopped = true;
    if (!session.StartThink(position, level)) return failed;
    StatusPrinter printer(out, redraw, TerminalColumns);
    const uint32_t start = session.Now();
    const uint32_t limitMs = seconds ? static_cast<uint32_t>(*seconds * 1000.0 + 0.5) : UINT32_MAX;
    uint32_t lastDrawn = start - REDRAW_MS;
    const ThinkSnapshot result = WatchThink(
        session,
        [&](const ThinkSnapshot& snapshot) {
            const uint32_t now = session.Now();
            const uint32_t spent = now - start;
            if (spent >= limitMs &&
                (snapshot.progress > 0 || spent >= limitMs + FIRST_REPORT_GRACE_MS)) {
                return false;
            }
            if (!redraw || now - lastDrawn >= REDRAW_MS) {
                printer.Update(snapshot);
                lastDrawn = now;
            }
            return true;
        },
        POLL_MS);
    printer.Finish(result);
    return result;
}

}  // namespace orvane::cli
