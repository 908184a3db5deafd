/*
 * Adds up the results of a series and carries one shard's totals through a line of text.
 * SeriesShardLine writes the line and ParseSeriesShardLine reads it back by word position, so the
 * two must change together. The reader accepts a line only if its fixed words, its ranges and the
 * sums between its figures all hold; otherwise it returns nullopt.
 */
#include "cli/batch/SeriesTally.h"

#include <vector>

#include "cli/batch/TallyFigures.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

constexpr int64_t COUNT_MAX = 1000000000;

// The order of these seven figures is the one ReadPlayer expects.
std::string PlayerText(const PlayerTally& player) {
    return Cat(std::to_string(player.wins), " ", std::to_string(player.losses), " ",
               std::to_string(player.draws), " ", std::to_string(player.discs), " ",
               std::to_string(player.moves), " ", std::to_string(player.nodes), " ",
               std::to_string(player.milliseconds));
}

// The caller must have made sure that seven words follow from `at`. Reading stops at the first bad
// figure with the earlier fields already set, so `player` is of use only when this returns true.
bool ReadPlayer(const std::vector<std::string>& words, size_t at, PlayerTally& player) {
    return ReadFigure(words[at], int32_t{0}, int32_t{COUNT_MAX}, player.wins) &&
           ReadFigure(words[at + 1], int32_t{0}, int32_t{COUNT_MAX}, player.losses) &&
           ReadFigure(words[at + 2], int32_t{0}, int32_t{COUNT_MAX}, player.draws) &&
           ReadFigure(words[at + 3], -64 * COUNT_MAX, 64 * COUNT_MAX, player.discs) &&
           ReadFigure(words[at + 4], int64_t{0}, 64 * COUNT_MAX, player.moves) &&
           ReadFigure(words[at + 5], uint64_t{0}, UINT64_MAX / 2, player.nodes) &&
           ReadFigure(words[at + 6], uint64_t{0}, uint64_t{1} << 50, player.milliseconds);
}

}  // namespace

void PlayerTally::Add(const PlayerTally& other) {
    AddFigures(*this, other, &PlayerTally::wins, &PlayerTally::losses, &PlayerTally::draws,
               &PlayerTally::discs, &PlayerTally::moves, &PlayerTally::nodes,
               &PlayerTally::milliseconds);
}

void SeriesTally::Add(const SeriesTally& other) {
    AddFigures(*this, other, &SeriesTally::games, &SeriesTally::blackWins, &SeriesTally::whiteWins,
               &SeriesTally::draws);
    // The players' tallies are structs with their own Add, so they are summed apart from the plain
    // counts.
    first.Add(other.first);
    second.Add(other.second);
}

std::string SeriesShardLine(const SeriesShardFigures& figures) {
    const SeriesTally& t = figures.tally;
    return Cat("series shard ", std::to_string(figures.shard.part), "/",
               std::to_string(figures.shard.parts), " of ", std::to_string(figures.seriesGames),
               " games: games ", std::to_string(t.games), " black-won ",
               std::to_string(t.blackWins), " white-won ", std::to_string(t.whiteWins), " draws ",
               std::to_string(t.draws), " first ", PlayerText(t.first), " second ",
               PlayerText(t.second));
}

std::optional<SeriesShardFigures> ParseSeriesShardLine(const std::string& line) {
    const std::vector<std::string> words = FigureWords(line);
    // "series shard K/N of G games:", four named counts, then each player's seven figures.
    constexpr size_t WORDS = 6 + 8 + 2 * 8;
    // The word count is checked first, which makes every fixed index below valid. It comes to 6 +
    // 8 + 16 = 30: the first player's figures are words 15 to 21 and the second's 23 to 29.
    if (words.size() != WORDS || words[0] != "series" || words[1] != "shard" || words[3] != "of" ||
        words[5] != "games:" || words[6] != "games" || words[8] != "black-won" ||
        words[10] != "white-won" || words[12] != "draws" || words[14] != "first" ||
        words[22] != "second") {
        return std::nullopt;
    }
    SeriesShardFigures figures;
    const Parsed<Shard> shard = ParseShard(words[2]);
    SeriesTally& t = figures.tally;
    // Each figure read limits the next ones, so the order matters: in a series of 100 games a
    // shard may claim at most 100, and if it claims 25, "black-won 26" is refused.
    if (!shard.ok() || !ReadFigure(words[4], int32_t{1}, int32_t{COUNT_MAX}, figures.seriesGames) ||
        !ReadFigure(words[7], int32_t{0}, figures.seriesGames, t.games) ||
        !ReadFigure(words[9], int32_t{0}, t.games, t.blackWins) ||
        !ReadFigure(words[11], int32_t{0}, t.games, t.whiteWins) ||
        !ReadFigure(words[13], int32_t{0}, t.games, t.draws) || !ReadPlayer(words, 15, t.first) ||
        !ReadPlayer(words, 23, t.second)) {
        return std::nullopt;
    }
    figures.shard = shard.value();
    // Every game has one result, seen from either player.
    const bool addsUp = t.blackWins + t.whiteWins + t.draws == t.games &&
                        t.first.wins + t.first.losses + t.first.draws == t.games &&
                        t.first.wins == t.second.losses && t.first.losses == t.second.wins &&
                        t.first.draws == t.second.draws && t.draws == t.first.draws &&
                        t.first.discs == -t.second.discs;
    // The two players must mirror each other: 6 wins, 3 losses, 1 draw and 40 discs for the first
    // need 3, 6, 1 and -40 for the second, with 10 games and 1 draw in the shared counts.
    if (!addsUp) return std::nullopt;
    return figures;
}

}  // namespace orvane::cli
