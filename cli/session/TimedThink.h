#pragma once

#include <cstdint>
#include <cstdio>

#include "cli/session/HostSession.h"

namespace orvane::cli {

// A think that uses a time budget rather than a level: the midgame is deepened one ply at a
// time (by the module, in one think at the deepest depth the position allows) until the
// time is spent; near the end, after a share of the time, the position is solved instead:
// exactly from EXACT_ATTEMPT_EMPTIES empty squares, for win/loss/draw up to
// SOLVE_ATTEMPT_EMPTIES. A solve that does not finish in time leaves the midgame's result.
// Every level handed to the module searches the position. The status goes to `out` as
// ThinkWithStatus shows it (nowhere when `out` is null). The result's nodes and time cover
// both thinks.
inline constexpr int32_t SOLVE_ATTEMPT_EMPTIES = 18;
inline constexpr int32_t EXACT_ATTEMPT_EMPTIES = 16;

ThinkSnapshot ThinkForTime(HostSession& session, const Position& position, double seconds,
                           std::FILE* out, bool redraw);

}  // namespace orvane::cli
