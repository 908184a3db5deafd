#pragma once

#include <optional>
#include <string>

#include "cli/formats/Parsed.h"
#include "cli/play/GameRecord.h"
#include "cli/session/HostSession.h"

namespace orvane::cli {

// What a game's text gave besides the game.
struct GameSource {
    std::optional<std::string> file;  // the file it was read from
    std::string note;                 // what was left unread: "only the first game ..."
};

// Where a game starts, from text: a position ("<64 squares> X"), moves from the initial
// position ("f5d6c3", passes implied where the side to move has none, or written "pa"), or
// a GGF game ("(;GM[Othello]...;)"). The moves given are checked against the rules and
// kept in the record, so that undo can go back through them. Text after a GGF game is
// refused, or, given a `source`, left unread and noted there.
Parsed<GameRecord> GameFromText(HostSession& session, const std::string& text,
                                GameSource* source = nullptr);

// The same, or the game of the file it names when it is none of them (its lines at most
// TEXT_FILE_LONGEST_LINE characters, the file at most TEXT_FILE_LARGEST bytes).
Parsed<GameRecord> GameFromTextOrFile(HostSession& session, const std::string& text,
                                      GameSource* source = nullptr);

}  // namespace orvane::cli
