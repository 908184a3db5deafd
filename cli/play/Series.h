#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/batch/BatchOptions.h"
#include "cli/play/Game.h"

namespace orvane::cli {

// A series of engine games: two players (the same settings, or two), colours swapped from
// one game to the next, each opening played once with either colour (see PlayersDiffer).
struct SeriesSettings {
    int32_t games = 1;
    std::vector<GameRecord> openings;  // the start of every game when empty: `start`
    EnginePlayer first;
    EnginePlayer second;
    // Games at once, each in a worker process of its own (the program started with
    // `workerArguments`, "series-worker" and the play options); 1 plays them here.
    int32_t jobs = 1;
    std::vector<std::string> workerArguments;
    Shard shard;  // only the games whose index this part takes
};

// Whether the two players differ, so that each opening is played twice, once with either
// colour; the same engine on both sides would only play the same game again, so then each
// game takes the next opening.
bool PlayersDiffer(const SeriesSettings& settings);

// How many openings the first `games` games reach.
int32_t OpeningsUsed(const SeriesSettings& settings, int32_t games);

// Plays the series, a line per game in game order, then the summary: each player's results,
// Black's and White's, and what the thinks cost (average time per move, nodes per second).
// Returns the exit status.
int PlaySeries(HostSession& session, const GameRecord& start, const SeriesSettings& settings,
               const GameDisplay& display);

// `play ... --summary PART...`: the summary of the whole series from the outputs of its
// shards (played with the same options and --shard K/N).
int SummariseSeriesShards(const SeriesSettings& settings, const std::vector<std::string>& paths);

// The worker's side: plays the games whose numbers the parent sends, one at a time, and
// answers with each game's moves and costs.
int ServeSeriesGames(HostSession& session, const GameRecord& start, const SeriesSettings& settings,
                     const GameDisplay& display);

}  // namespace orvane::cli
