#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/formats/Parsed.h"

namespace orvane::cli {

// Squares are named a1..h8: the letter the column (a = left), the digit the row (1 = top),
// so a1 is square 0 and h8 square 63. PASS stands for a pass wherever a move is expected.
inline constexpr int32_t PASS = -1;
inline constexpr int32_t SQUARES = 64;

// "d3" or "D3" to its square number; anything else is rejected.
Parsed<int32_t> ParseSquareName(std::string_view text);

// A square or a pass: "d3", "PA" or "pass" in any case. With `passPrefixes`, any prefix of
// "pass" ("p", "pa", "pas") is a pass too, as game records write it.
Parsed<int32_t> ParseMove(std::string_view text, bool passPrefixes = false);

// "d3" (lower case).
std::string SquareName(int32_t square);

// A move as move lists show it: upper case for Black (+1), lower case for White, "PA"/"pa"
// for a pass.
std::string MoveName(int32_t move, int32_t side);

// "d3" or "pa": a move as the screen shows it, in one case whoever plays it (the case of
// the side is a convention of the files).
std::string ScreenMoveName(int32_t move);

// "D3" or "PA": the upper-case form that protocols and test suites use.
std::string UpperMoveName(int32_t move);

}  // namespace orvane::cli
