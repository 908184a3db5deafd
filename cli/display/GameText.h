#pragma once

#include <cstdint>
#include <string>

#include "cli/formats/Position.h"
#include "cli/formats/Score.h"

namespace orvane::cli {

// A think's score with the side it is for: "+12 units for White", "-3 discs for Black",
// "win for Black", "no score". A think scores the position for its side to move.
std::string ScoreForSide(int32_t score, ScoreScale scale, int32_t side);

// A finished game as people say it: "Black wins 34-29, +5 for Black (1 empty square
// counts for nobody)", "Draw 32-32", and a wipe-out with its arithmetic: "Black wins 40-0,
// a wipe-out: 64 + 24 empty squares = 88".
std::string ResultText(const BoardBytes& board);

}  // namespace orvane::cli
