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
    Ignored,      // any other command, "set" of another name included
};

struct NboardCommand {
    NboardVerb verb = NboardVerb::Empty;
    int64_t number = 0;   // VERSION, depth, N of hint and ping, contempt (truncated)
    GgfGame game;         // set game
    RecordedMove move{};  // move
    std::string word;     // the command word as sent, for messages
};

// The protocol versions the engine speaks.
inline constexpr int64_t NBOARD_VERSION_MIN = 1;
inline constexpr int64_t NBOARD_VERSION_MAX = 2;
inline constexpr int64_t NBOARD_DEPTH_MAX = 60;

// A bad argument to a known command gives a message naming the command and the argument.
Parsed<NboardCommand> ParseNboardLine(std::string_view line);

}  // namespace orvane::cli
