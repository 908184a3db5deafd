#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/formats/Parsed.h"

namespace orvane::cli {

// Moves from a start position written one after another: "f5d6c3", "F5 d6 C3" or
// "f5-d6-c3"; "pa" (any case) for a pass. Only the writing is checked here: whether each
// move is legal depends on the position, which the rules decide.
Parsed<std::vector<int32_t>> ParseMoveSequence(std::string_view text);

}  // namespace orvane::cli
