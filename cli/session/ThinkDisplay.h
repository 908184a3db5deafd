#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "cli/display/StatusLine.h"
#include "cli/session/HostSession.h"

namespace orvane::cli {

// One think shown as it runs: the status line on `out` (redrawn in place on a terminal),
// stopped after `seconds` when given, as a host with a clock does. A stopped think's result
// carries the label and scale of the phase that computed it. A null `out` shows nothing.
ThinkSnapshot ThinkWithStatus(HostSession& session, const Position& position, int32_t level,
                              std::optional<double> seconds, std::FILE* out, bool redraw);

// What thinking ever deeper on a position found.
struct DeepenedThink {
    ThinkSnapshot result;    // the deepest result of them all, with its own label and scale
    int32_t level = 0;       // the level of the think that found it
    int32_t thinks = 0;      // how many thinks ran
    int32_t lastLevel = 0;   // the level of the last of them
    uint64_t nodes = 0;      // over all of them
    uint32_t elapsedMs = 0;  // from the first start to the last end
    bool solved = false;     // an exact solve completed before the time was up
};

// Thinks on the position at DeepeningLevel 1, 2, ... until `seconds` are spent or the
// position is solved exactly, shown on `out` as above (the deepest complete result so far,
// each with the label of the phase that computed it). The side to move has a legal move. thinks is
// 0 when the module could not start one.
DeepenedThink DeepenWithStatus(HostSession& session, const Position& position, double seconds,
                               std::FILE* out, bool redraw);

}  // namespace orvane::cli
