#pragma once

#include <optional>
#include <string>

#include "cli/play/Game.h"
#include "cli/play/GameRecord.h"

namespace orvane::cli {

// The game up to the record's cursor as GGF: the players' names, the date, the result when
// it is over, the start position and every move with what the record knows of it.
std::string GameAsGgf(const GameRecord& record, const GameSetup& setup, bool over);

// Why the game may not be saved to `path`: it names the file the game was read from
// (`readFrom`, the same file by any name). The program owns only the game it plays; the
// file may hold more (other games, players, ratings, clocks), which a save would replace.
std::optional<std::string> SaveRefused(const std::string& path,
                                       const std::optional<std::string>& readFrom);

// Writes the game to `path`, replacing the file whole (see ReplaceWholeFile); a message, "cannot
// write PATH: REASON", when it could not.
std::optional<std::string> SaveGame(const std::string& path, const GameRecord& record,
                                    const GameSetup& setup, bool over);

}  // namespace orvane::cli
