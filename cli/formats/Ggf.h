#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/formats/Parsed.h"
#include "cli/formats/Position.h"

namespace orvane::cli {

// A move as game records and the NBoard protocol write it: "d3", "d3/1.5" or
// "d3/1.5/2.25" (the mover's evaluation and the seconds used, either may be left empty);
// a pass is "PA" or any prefix of "pass".
struct RecordedMove {
    int32_t move;  // a square, or PASS
    std::optional<double> eval;
    std::optional<double> seconds;
};

Parsed<RecordedMove> ParseRecordedMove(std::string_view text);

// One game in GGF: "(;GM[Othello]...BO[8 <64 squares> <side>]B[d3]W[c5/0.5/1.2]...;)".
// The start position comes from BO (rows may be separated by spaces); B[..] and W[..] are
// the moves in order; TI is kept as written. A game of another kind (GM) or board size (TY)
// is refused; every other property is read and ignored. The text may go on after the game:
// `length` says where the game ends.
struct GgfMove {
    int32_t side;  // BLACK for B[..], WHITE for W[..]
    RecordedMove recorded;
};

struct GgfGame {
    Position start;
    std::vector<GgfMove> moves;
    std::string clock;  // TI[..], the game's time limit; empty when the record has none
    size_t length = 0;  // of the text up to the game's ";)"
};

// Whether more than white space follows the game in `text`: "more follows the game at
// character N", for readers that take one game.
std::optional<std::string> TextAfterGame(const GgfGame& game, std::string_view text);

Parsed<GgfGame> ParseGgf(std::string_view text);

// What a written game says besides its moves; empty fields are left out.
struct GgfHeader {
    std::string place;              // PC
    std::string date;               // DT, such as "2026.12.24_10:32:53.UTC"
    std::string black;              // PB
    std::string white;              // PW
    std::optional<int32_t> result;  // RE: the final disc difference for Black
};

// The game as one GGF line that ParseGgf reads back: the header, TY[8], BO[..] with the
// start position in rows, then the moves, each with its evaluation and seconds when known.
std::string WriteGgf(const GgfGame& game, const GgfHeader& header);

// A number such as "1.5", "-3" or "+0.25"; nullopt for anything else (no exponents,
// no infinities).
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace orvane::cli
