#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include "cli/display/StatusLine.h"
#include "cli/session/HostSession.h"
#include "cli/session/ThinkSnapshot.h"

namespace orvane::cli {

// The status line of one or more thinks on `out` (nothing when it is null): redrawn in
// place on a terminal at most every few tenths of a second, plain lines otherwise.
class ThinkStatus {
  public:
    ThinkStatus(HostSession& session, std::FILE* out, bool redraw);
    void Update(const ThinkSnapshot& snapshot);
    void Finish(const ThinkSnapshot& snapshot) { printer_.Finish(snapshot); }

  private:
    HostSession& session_;
    StatusPrinter printer_;
    bool redraw_;
    uint32_t lastDrawn_;
};

// When a watched think is stopped before its end: once the session's clock reaches
// `deadlineMs` and there is a move to play (a think's first report, or `haveMove`: one
// found before), and once its result reaches `enoughReach` (see ResultReach; 0: never).
struct ThinkStop {
    std::optional<uint32_t> deadlineMs;
    bool haveMove = false;
    int32_t enoughReach = 0;
};

// Runs one think at `level`, which searches the position, until it ends or `stop` says so.
// Every poll hands `onPoll` the snapshot as it is and with the label and scale of its result
// so far. The result carries the label and scale of the phase that computed it; a think
// that could not start gives no move (bestMove -1) and counts as stopped.
using OnThinkPoll = std::function<void(const ThinkSnapshot& running, const ThinkSnapshot& result)>;
ThinkSnapshot ThinkUntil(HostSession& session, const Position& position, int32_t level,
                         const ThinkStop& stop, const OnThinkPoll& onPoll);

// One think shown as it runs: the status line on `out` (redrawn in place on a terminal),
// stopped after `seconds` when given, as a host with a clock does.
ThinkSnapshot ThinkWithStatus(HostSession& session, const Position& position, int32_t level,
                              std::optional<double> seconds, std::FILE* out, bool redraw);

}  // namespace orvane::cli
