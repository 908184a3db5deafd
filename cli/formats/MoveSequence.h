#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/formats/Parsed.h"

namespace orvane::cli {

// Moves from a start position as players write them: "f5d6c3", "F5 d6 C3", "f5-d6,c3;",
// "1. f5 d6 2. c3" (move numbers are skipped); a pass as "pa" or "pass" in any case (the
// host also inserts the passes nobody writes). Only
// the writing is checked here: whether each move is legal depends on the position, which
// the rules decide.
Parsed<std::vector<int32_t>> ParseMoveSequence(std::string_view text);

// Whether a text is meant as such a sequence rather than as a position: it starts (after
// white space) with a column letter or a move number ("1."), which no board starts with.
bool LooksLikeMoveSequence(std::string_view text);

}  // namespace orvane::cli
