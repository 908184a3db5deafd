#pragma once

#include <cstdint>
#include <vector>

#include "cli/play/Game.h"

namespace orvane::cli {

// A series of engine games: two players (the same settings, or two), colours swapped from
// one game to the next, each opening played once with either colour.
struct SeriesSettings {
    int32_t games = 1;
    std::vector<GameRecord> openings;  // the start of every game when empty: `start`
    EnginePlayer first;
    EnginePlayer second;
};

// Plays the series, a line per game, then the summary: each player's results, Black's and
// White's, and what the thinks cost (average time per move, nodes per second). Returns the
// exit status.
int PlaySeries(HostSession& session, const GameRecord& start, const SeriesSettings& settings,
               const GameDisplay& display);

}  // namespace orvane::cli
