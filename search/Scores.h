#pragma once

#include <cstdint>

namespace orvane {

// The result of a search call whose side to move has no legal move: a signal, not a
// score. A caller that negates a child's result sees it as PASS_SIGNAL.
inline constexpr int32_t NO_MOVES = -2147483647;
inline constexpr int32_t PASS_SIGNAL = -NO_MOVES;

// Midgame scale: evaluation units, a finished game counting 1000 per disc. Every score
// lies strictly inside the root window.
inline constexpr int32_t MIDGAME_DISC_SCALE = 1000;
inline constexpr int32_t MIDGAME_WINDOW = 128000;

// Endgame scale: the final disc difference. Windows for the win/loss/draw and the exact solve.
inline constexpr int32_t WLD_WINDOW = 1;
inline constexpr int32_t EXACT_WINDOW = 128;

}  // namespace orvane
