#pragma once

#include <cstdint>
#include <string>

#include "cli/formats/Position.h"
#include "cli/formats/Score.h"

namespace orvane::cli {

// A think's score with the side it is for: "+12 units for White", "-3 discs for Black",
// "win for Black", "no score". A think scores the position for its side to move.
std::string ScoreForSide(int32_t score, ScoreScale scale, int32_t side);

}  // namespace orvane::cli
