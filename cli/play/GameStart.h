#pragma once

#include <string>

#include "cli/formats/Parsed.h"
#include "cli/play/GameRecord.h"
#include "cli/session/HostSession.h"

namespace orvane::cli {

// Where a game starts, from text: a position ("<64 squares> X"), moves from the initial
// position ("f5d6c3", passes implied where the side to move has none, or written "pa"), or
// a GGF game ("(;GM[Othello]...;)"). The moves given are checked against the rules and
// kept in the record, so that undo can go back through them.
Parsed<GameRecord> GameFromText(HostSession& session, const std::string& text);

// The same, or the text of the file it names when it is none of them.
Parsed<GameRecord> GameFromTextOrFile(HostSession& session, const std::string& text);

}  // namespace orvane::cli
