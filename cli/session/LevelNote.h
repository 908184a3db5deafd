#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::cli {

// What a person is told when the level asked for is not the one the host hands the module
// (see LevelThatSearches): why, and which level runs instead. Empty when they are the same.
std::string LevelChangeNote(int32_t asked, int32_t empties);

// About how many seconds a think at `level` takes on a position with `empties` empty
// squares, from measurements on the development machine: a midgame of 10 plies about 0.12 s
// at the opening and each further ply about 3.8 times the one before; an exact solve of 20
// empty squares about 10 s and each further square about 3 times as long (a win/loss/draw
// solve about half). An order of magnitude, not a promise.
double EstimatedThinkSeconds(int32_t level, int32_t empties);

// Before a think that may run long (more than LONG_THINK_SECONDS by the estimate): what it
// may cost, what makes it long, that Ctrl-C stops it with its last complete result, and
// `bound`, how to bound it. Empty otherwise.
inline constexpr double LONG_THINK_SECONDS = 30.0;
std::string LevelCostNote(int32_t level, int32_t empties,
                          std::string_view bound = "--time S bounds it");

}  // namespace orvane::cli
