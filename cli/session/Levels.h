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

// A solve with a midgame phase before it, in the same think: the midgame's scores order the
// root moves, which an exact solve alone tries in the think's random order, so the node
// count varies from run to run. Measured (bench/solve-order.py, one think at a time,
// alternating depths position by position) on 19 self-play positions of 14 to 16 empty
// squares, the 6 of 16 to 18 in data/suites/extended.obf and 7 of 20: up to 18 empty
// squares 7 to 9 plies need the fewest nodes (19 positions: 40.23 M at 8, 41.38 M at 7,
// 41.56 M at 9, 47.91 M at 10, 52.7-54.3 M alone); at 20, 14 plies beat every depth from 6
// to 16 and fewer than 8 on every position (2208 M; 3797 M at 8, 2350 M at 15, 4655-6056 M
// alone); at 21, 8, 12 and 14 plies were within 2% of each other. Every
// depth gives the same node count on every run. With 8 empty squares or fewer the solve
// runs alone.
inline constexpr int32_t SOLVE_ORDER_DEPTH = 8;
inline constexpr int32_t SOLVE_ORDER_DEPTH_FAR = 14;
inline constexpr int32_t SOLVE_ORDER_FAR_EMPTIES = 20;
inline constexpr int32_t SolveOrderDepth(int32_t empties) {
    if (empties <= SOLVE_ORDER_DEPTH) return 0;
    return empties >= SOLVE_ORDER_FAR_EMPTIES ? SOLVE_ORDER_DEPTH_FAR : SOLVE_ORDER_DEPTH;
}
inline constexpr int32_t MeasuredSolveLevel(int32_t empties, bool winLossDraw = false) {
    const int32_t threshold = winLossDraw ? empties : empties + ORVANE_WLD_SPAN;
    return OrvaneLevel(SolveOrderDepth(empties), threshold);
}

// The most empty squares the host solves on its own when a level asks for a midgame that
// reaches the end of the game; further from the end such a solve would run for hours.
inline constexpr int32_t AFFORDABLE_SOLVE_EMPTIES = 26;

// The deepest midgame the host runs in place of such a solve: about 25 s at the opening on
// the development machine, each ply costing about four times the one before.
inline constexpr int32_t AFFORDABLE_MIDGAME_DEPTH = 14;

// A midgame depth at or beyond the empty squares asks for the whole game to be searched.
inline constexpr bool DepthReachesEnd(int32_t level, int32_t empties) {
    return OrvaneLevelDepth(level) >= empties;
}

// The level the host hands the module for this position: `level` itself when it searches.
// A depth that reaches the end asks for the whole game: within AFFORDABLE_SOLVE_EMPTIES the
// exact solve, further out the deepest affordable midgame. Otherwise the midgame depth is
// brought within the position (at least 1), and where no midgame depth fits (a single empty
// square) the threshold is raised to cover it. The threshold is kept, so a later position
// that reaches it is still solved.
inline constexpr int32_t LevelThatSearches(int32_t level, int32_t empties) {
    if (LevelSearches(level, empties)) return level;
    const int32_t depth = OrvaneLevelDepth(level);
    const int32_t threshold = OrvaneLevelThreshold(level);
    if (empties < 2) return OrvaneLevel(depth, empties);
    if (DepthReachesEnd(level, empties) && empties <= AFFORDABLE_SOLVE_EMPTIES) {
        return MeasuredSolveLevel(empties);
    }
    if (DepthReachesEnd(level, empties)) return OrvaneLevel(AFFORDABLE_MIDGAME_DEPTH, threshold);
    const int32_t fitted = depth < 1 ? 1 : (depth < empties ? depth : empties - 1);
    return OrvaneLevel(fitted, threshold);
}

}  // namespace orvane::cli
