#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/formats/Parsed.h"
#include "cli/formats/Position.h"

namespace orvane::cli {

// One line of a test suite: a position, then ';'-terminated fields, each a move with the
// exact disc difference for the side to move after it ("A2:+38;") or a single score
// ("+18;"), or no field at all (a position without a published value). Lines that are empty
// or start with '%' or '#' hold no entry.
struct ObfMoveScore {
    int32_t move;  // a square, or PASS
    int32_t score;
};

struct ObfEntry {
    Position position;
    std::vector<ObfMoveScore> moves;  // in the order of the file
    std::optional<int32_t> score;     // a field without a move

    // The value the line claims for the position: the single score, else the best move's;
    // nullopt when the line claims none.
    std::optional<int32_t> BestScore() const;
};

// nullopt for a line that holds no entry; a message naming the field for a bad one (quoting
// at most a short excerpt of it).
Parsed<std::optional<ObfEntry>> ParseObfLine(std::string_view line);

}  // namespace orvane::cli
