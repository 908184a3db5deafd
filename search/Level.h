#pragma once

#include <cstdint>

namespace orvane {

// A level as the host gives it: the midgame depth x LEVEL_DEPTH_FACTOR + the endgame
// threshold (0..99).
inline constexpr int32_t LEVEL_DEPTH_FACTOR = 100;

// The endgame solve is for win/loss/draw while the empty squares lie fewer than WLD_SPAN
// below the threshold (at the threshold and one below), exact further on.
inline constexpr int32_t WLD_SPAN = 2;

inline constexpr int32_t LevelDepth(int32_t level) {
    return level / LEVEL_DEPTH_FACTOR;
}

inline constexpr int32_t LevelThreshold(int32_t level) {
    return level % LEVEL_DEPTH_FACTOR;
}

}  // namespace orvane
