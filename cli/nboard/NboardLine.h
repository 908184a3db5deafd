#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/formats/Ggf.h"
#include "cli/formats/Parsed.h"

namespace orvane::cli {

// The commands a GUI or a match runner sends to the engine, one per line.
enum class NboardVerb {
    Empty,        // a blank line
    Nboard,       // nboard VERSION
    SetDepth,     // set depth N
    SetGame,      // set game GGF
    SetContempt,  // set contempt N
    Move,         // move d3[/eval[/time]]
    Hint,         // hint N
    Go,           // go
    Ping,         // ping N
    Learn,        // learn
    Analyze,      // analyze
    Quit,         // quit
    Unknown,      // any other command
    SetUnknown,   // "set" of another name
};

struct NboardCommand {
    NboardVerb verb = NboardVerb::Empty;
    int64_t number = 0;   // VERSION, depth, N of hint and ping, contempt (truncated)
    GgfGame game;         // set game
    RecordedMove move{};  // move
    std::string word;     // the command word as sent ("set NAME" for a setting), for messages
};

// Whether obeying the command may change the game or asks for an answer, so that a search
// running when it arrives gives way to it. Blank lines and unknown commands do neither.
bool InterruptsSearch(NboardVerb verb);

// The protocol versions the engine speaks.
inline constexpr int64_t NBOARD_VERSION_MIN = 1;
inline constexpr int64_t NBOARD_VERSION_MAX = 2;
inline constexpr int64_t NBOARD_DEPTH_MAX = 60;
// A hint for more moves than this (more than any position has) gives every legal move.
inline constexpr int64_t NBOARD_HINT_MAX = 64;
inline constexpr double NBOARD_CONTEMPT_LIMIT = 1e9;

// A bad argument to a known command gives a message naming the command and the argument.
Parsed<NboardCommand> ParseNboardLine(std::string_view line);

}  // namespace orvane::cli
