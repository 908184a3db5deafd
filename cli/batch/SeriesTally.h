#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/batch/BatchOptions.h"

namespace orvane::cli {

// What a series (or a shard of it) adds up to.
struct PlayerTally {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t draws = 0;
    int64_t discs = 0;  // the sum of the final disc differences
    int64_t moves = 0;  // the engine's thinks, and what they cost
    uint64_t nodes = 0;
    uint64_t milliseconds = 0;

    void Add(const PlayerTally& other);
};

struct SeriesTally {
    int32_t games = 0;
    int32_t blackWins = 0;
    int32_t whiteWins = 0;
    int32_t draws = 0;
    PlayerTally first;
    PlayerTally second;

    void Add(const SeriesTally& other);
};

// A shard's figures as one line that `play --summary` reads back: "series shard K/N of G
// games: games P black-won B white-won W draws D first W L D DISCS MOVES NODES MS second
// ...".
struct SeriesShardFigures {
    Shard shard;
    int32_t seriesGames = 0;  // in the whole series
    SeriesTally tally;
};

std::string SeriesShardLine(const SeriesShardFigures& figures);
// nullopt for a line that is not such a line with consistent figures.
std::optional<SeriesShardFigures> ParseSeriesShardLine(const std::string& line);

}  // namespace orvane::cli
