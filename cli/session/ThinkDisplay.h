#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "cli/display/StatusLine.h"
#include "cli/session/HostSession.h"

namespace orvane::cli {

// One think shown as it runs: the status line on `out` (redrawn in place on a terminal),
// stopped after `seconds` when given, as a host with a clock does. A null `out` shows
// nothing.
ThinkSnapshot ThinkWithStatus(HostSession& session, const Position& position, int32_t level,
                              std::optional<double> seconds, std::FILE* out, bool redraw);

}  // namespace orvane::cli
