#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/formats/Parsed.h"

namespace orvane::cli {

// Moves from the initial position as players write them: "f5d6c3", "F5 d6 C3"; a pass as
// "pa" or "pass" (the host also inserts the passes that nobody writes). Only the form is
// checked here; whether each move is legal is the rules' business.
Parsed<std::vector<int32_t>> ParseMoveSequence(std::string_view text);

// Whether a text is meant as such a sequence rather than as a position: it starts (after
// white space) with a column letter, which no board character is.
bool LooksLikeMoveSequence(std::string_view text);

}  // namespace orvane::cli
