#pragma once

#include <cstdint>

#include "host/orvane3.h"

namespace orvane::cli {

// A level is the module's own figure (OrvaneLevel): midgame depth x 100 + endgame threshold
// (the think solves for win/loss/draw from the threshold down over ORVANE_WLD_SPAN empty
// squares and exactly below).
inline constexpr int32_t LEVEL_MAX = OrvaneLevel(60, 99);

// What `play` and `analyze` use unless told otherwise: 10 plies in the midgame, win/loss/
// draw at 18 and 17 empty squares, exact from 16 on. Measured to answer within about a
// second (0.6 s at most over whole self-play games on the development machine).
inline constexpr int32_t DEFAULT_LEVEL = 1018;

// The level of a think that only solves the position: no midgame phase; exactly, or for
// win/loss/draw.
inline constexpr int32_t ExactSolveLevel(int32_t empties) {
    return OrvaneLevel(0, empties + ORVANE_WLD_SPAN);
}
inline constexpr int32_t WinLossDrawLevel(int32_t empties) {
    return OrvaneLevel(0, empties);
}

// NBoard's "set depth D": D plies in the midgame and the endgame threshold D + 8, at most
// 20 (win/loss/draw at the threshold and one below, exact further on). Depth 10 is the
// default level of `play`.
inline constexpr int32_t NBOARD_ENDGAME_EXTRA = 8;
inline constexpr int32_t NBOARD_THRESHOLD_CAP = 20;
inline constexpr int32_t NboardDepthLevel(int32_t depth) {
    const int32_t threshold = depth + NBOARD_ENDGAME_EXTRA < NBOARD_THRESHOLD_CAP
                                  ? depth + NBOARD_ENDGAME_EXTRA
                                  : NBOARD_THRESHOLD_CAP;
    return OrvaneLevel(depth, threshold);
}

// Whether a think at `level` runs any phase on a position with `empties` empty squares: the
// midgame iterations run when the depth is at least 1 and below the empties, the endgame
// solve when the empties are at most the threshold (and at most 59). A level that runs
// neither searches nothing and reports an unscored legal move.
inline constexpr int32_t MOST_SOLVED_EMPTIES = 59;
inline constexpr bool LevelSearches(int32_t level, int32_t empties) {
    const int32_t depth = OrvaneLevelDepth(level);
    const int32_t threshold = OrvaneLevelThreshold(level);
    const bool midgame = depth >= 1 && empties > depth;
    const bool endgame = empties <= threshold && empties <= MOST_SOLVED_EMPTIES;
    return midgame || endgame;
}

// The level the host hands the module for this position: `level` itself when it searches;
// otherwise the midgame depth brought within the position (at least 1, at most empties - 1),
// and where no midgame depth fits (a single empty square), the threshold raised to cover it.
// The threshold is kept, so a later position that reaches it is still solved.
inline constexpr int32_t LevelThatSearches(int32_t level, int32_t empties) {
    if (LevelSearches(level, empties)) return level;
    const int32_t depth = OrvaneLevelDepth(level);
    const int32_t threshold = OrvaneLevelThreshold(level);
    if (empties < 2) return OrvaneLevel(depth, empties);
    const int32_t fitted = depth < 1 ? 1 : (depth < empties ? depth : empties - 1);
    return OrvaneLevel(fitted, threshold);
}

}  // namespace orvane::cli
