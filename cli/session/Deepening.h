#pragma once

#include <cstdint>

#include "cli/session/Levels.h"

namespace orvane::cli {

// When the host deepens by itself (a time limit and no level), think number `step` (from 1)
// on a position with `empties` empty squares searches `step` plies in the midgame, and once
// that depth comes within DEEPENING_SOLVE_DISTANCE plies of the end it solves the position
// after the midgame as well: first for win/loss/draw, from the next think on exactly. This is
// the pairing of depth and endgame threshold that NBoard's depths use (threshold = depth +
// 8), with the second win/loss/draw solve of the same position left out. The level always
// searches the position.
inline constexpr int32_t DEEPENING_SOLVE_DISTANCE = 8;
inline constexpr int32_t DeepeningLevel(int32_t step, int32_t empties) {
    int32_t threshold = 0;  // no endgame phase
    if (step >= empties - DEEPENING_SOLVE_DISTANCE + 1) {
        threshold = ExactSolveLevel(empties);
    } else if (step == empties - DEEPENING_SOLVE_DISTANCE) {
        threshold = WinLossDrawLevel(empties);
    }
    return LevelThatSearches(step * LEVEL_DEPTH_FACTOR + threshold, empties);
}

}  // namespace orvane::cli
