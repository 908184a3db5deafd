#include "cli/batch/SuiteTally.h"

#include <vector>

#include "cli/batch/TallyFigures.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

constexpr int32_t COUNT_MAX = 100000000;

}  // namespace

void SuiteTally::Add(const SuiteTally& other) {
    AddFigures(*this, other, &SuiteTally::positions, &SuiteTally::agree,
               &SuiteTally::agreeByFileRule, &SuiteTally::differ, &SuiteTally::unpublished,
               &SuiteTally::outOfTime, &SuiteTally::lost, &SuiteTally::workerTrouble,
               &SuiteTally::nodes, &SuiteTally::milliseconds);
}

std::string ShardFiguresLine(const ShardFigures& figures) {
    const SuiteTally& t = figures.tally;
    return Cat("shard ", std::to_string(figures.shard.part), "/",
               std::to_string(figures.shard.parts), " of ", std::to_string(figures.suitePositions),
               " positions (", figures.winLossDraw ? "wld" : "exact", "): positions ",
               std::to_string(t.positions), " agree ", std::to_string(t.agree), " by-file-rule ",
               std::to_string(t.agreeByFileRule), " differ ", std::to_string(t.differ),
               " unpublished ", std::to_string(t.unpublished), " out-of-time ",
               std::to_string(t.outOfTime), " lost ", std::to_string(t.lost), " worker-trouble ",
               std::to_string(t.workerTrouble), " nodes ", std::to_string(t.nodes), " ms ",
               std::to_string(t.milliseconds));
}

std::optional<ShardFigures> ParseShardFiguresLine(const std::string& line) {
    const std::vector<std::string> words = FigureWords(line);
    // "shard" K/N "of" T "positions" "(exact):", then eight named counts and two totals.
    constexpr size_t WORDS = 6 + 2 * 10;
    if (words.size() != WORDS || words[0] != "shard" || words[2] != "of" ||
        words[4] != "positions" || (words[5] != "(exact):" && words[5] != "(wld):")) {
        return std::nullopt;
    }
    ShardFigures figures;
    const Parsed<Shard> shard = ParseShard(words[1]);
    if (!shard.ok() || !ReadFigure(words[3], 0, COUNT_MAX, figures.suitePositions))
        return std::nullopt;
    figures.shard = shard.value();
    figures.winLossDraw = words[5] == "(wld):";
    SuiteTally& t = figures.tally;
    const std::pair<const char*, int32_t*> counts[] = {{"positions", &t.positions},
                                                       {"agree", &t.agree},
                                                       {"by-file-rule", &t.agreeByFileRule},
                                                       {"differ", &t.differ},
                                                       {"unpublished", &t.unpublished},
                                                       {"out-of-time", &t.outOfTime},
                                                       {"lost", &t.lost},
                                                       {"worker-trouble", &t.workerTrouble}};
    size_t at = 6;
    for (const auto& [name, value] : counts) {
        if (words[at] != name || !ReadFigure(words[at + 1], 0, COUNT_MAX, *value))
            return std::nullopt;
        at += 2;
    }
    if (words[at] != "nodes" || !ReadFigure(words[at + 1], uint64_t{0}, UINT64_MAX / 2, t.nodes) ||
        words[at + 2] != "ms" ||
        !ReadFigure(words[at + 3], uint64_t{0}, uint64_t{1} << 50, t.milliseconds)) {
        return std::nullopt;
    }
    // Every position is counted once by its outcome.
    if (t.agree + t.differ + t.unpublished + t.outOfTime + t.lost != t.positions ||
        t.agreeByFileRule > t.agree || t.workerTrouble > t.positions ||
        t.positions > figures.suitePositions) {
        return std::nullopt;
    }
    return figures;
}

}  // namespace orvane::cli
