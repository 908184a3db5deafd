#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/formats/Text.h"
#include "cli/play/GameRecord.h"
#include "cli/session/HostSession.h"

namespace orvane::cli {

// The openings of a series: a start per line (a move list, a position or a GGF game).
// Empty lines and lines starting with '%' or '#' are skipped, and so is what follows a
// " %" on a line of moves or a position (a note, such as the opening's score). Every line
// is checked, but only the first `used` openings are kept (those the series reaches, see
// OpeningsUsed), so that a file of many short lines costs no more.
Parsed<std::vector<GameRecord>> ReadOpenings(HostSession& session, const std::string& path,
                                             int32_t used);

// The openings a series starts from when it is given none: data/openings.txt, which the
// build copies into the program.
Parsed<std::vector<GameRecord>> ShippedOpenings(HostSession& session, int32_t used);

}  // namespace orvane::cli
