#include "cli/play/Series.h"

#include <cstdio>
#include <iostream>

#include "cli/ProgramSupport.h"
#include "cli/display/GameText.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

struct Results {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t draws = 0;
    int64_t discs = 0;  // the sum of the final disc differences
    ThinkTotals totals;
};

std::string Signed(int64_t value) {
    return Cat(value > 0 ? "+" : "", std::to_string(value));
}

std::string ResultsText(const Results& results) {
    return Cat(std::to_string(results.wins), results.wins == 1 ? " win, " : " wins, ",
               std::to_string(results.losses), results.losses == 1 ? " loss, " : " losses, ",
               std::to_string(results.draws), results.draws == 1 ? " draw" : " draws", " (discs ",
               Signed(results.discs), " in all)");
}

std::string CostText(const ThinkTotals& totals) {
    if (totals.moves == 0) return "no moves";
    char text[120];
    const double average =
        static_cast<double>(totals.milliseconds) / 1000.0 / static_cast<double>(totals.moves);
    const double speed =
        totals.milliseconds == 0
            ? 0.0
            : static_cast<double>(totals.nodes) / static_cast<double>(totals.milliseconds) / 1000.0;
    std::snprintf(text, sizeof text, "%lld moves, %.3f s a move on average, %.2f M nodes/s",
                  static_cast<long long>(totals.moves), average, speed);
    return text;
}

}  // namespace

int PlaySeries(HostSession& session, const GameRecord& start, const SeriesSettings& settings,
               const GameDisplay& display) {
    GameDisplay quiet = display;
    quiet.quiet = true;
    quiet.savePath.reset();
    Results first;
    Results second;
    int32_t blackWins = 0;
    int32_t whiteWins = 0;
    int32_t draws = 0;
    const bool samePlayers = settings.first.Name() == settings.second.Name();
    const std::string firstName = "first (" + settings.first.Name() + ")";
    const std::string secondName = "second (" + settings.second.Name() + ")";
    for (int32_t game = 0; game < settings.games; ++game) {
        const size_t opening =
            settings.openings.empty() ? 0 : (game / 2) % settings.openings.size();
        GameRecord record = settings.openings.empty() ? start : settings.openings[opening];
        const bool firstIsBlack = game % 2 == 0;
        GameSetup setup;
        setup.engine = {true, true};
        setup.players = firstIsBlack ? std::array<EnginePlayer, 2>{settings.first, settings.second}
                                     : std::array<EnginePlayer, 2>{settings.second, settings.first};
        const GameOutcome outcome = PlayGame(session, record, setup, quiet, nullptr);
        if (outcome.end == GameEnd::EngineFailed) return EXIT_NO_ENGINE;
        const int32_t blackScore = FinalScore(record.Current().board, BLACK);
        blackWins += blackScore > 0;
        whiteWins += blackScore < 0;
        draws += blackScore == 0;
        const int32_t firstScore = firstIsBlack ? blackScore : -blackScore;
        for (Results* results : {&first, &second}) {
            const int32_t score = results == &first ? firstScore : -firstScore;
            results->wins += score > 0;
            results->losses += score < 0;
            results->draws += score == 0;
            results->discs += score;
        }
        first.totals.Add(outcome.totals[firstIsBlack ? 0 : 1]);
        second.totals.Add(outcome.totals[firstIsBlack ? 1 : 0]);
        std::string line =
            Cat("Game ", std::to_string(game + 1), " of ", std::to_string(settings.games));
        if (!samePlayers) line += Cat(", first plays ", firstIsBlack ? "Black" : "White");
        if (!settings.openings.empty()) line += Cat(", opening ", std::to_string(opening + 1));
        std::cout << line << ": " << ResultText(record.Current().board) << "\n"
                  << "  Moves: " << MoveListText(record) << "\n"
                  << std::flush;
    }
    std::cout << "\nSeries of " << settings.games << (settings.games == 1 ? " game" : " games")
              << ": Black won " << blackWins << ", White won " << whiteWins << ", " << draws
              << (draws == 1 ? " draw" : " draws") << "\n";
    if (samePlayers) {
        ThinkTotals all = first.totals;
        all.Add(second.totals);
        std::cout << "Both sides " << settings.first.Name() << ": " << CostText(all) << "\n";
    } else {
        std::cout << firstName << ": " << ResultsText(first) << "; " << CostText(first.totals)
                  << "\n"
                  << secondName << ": " << ResultsText(second) << "; " << CostText(second.totals)
                  << "\n";
    }
    std::cout << std::flush;
    return 0;
}

}  // namespace orvane::cli
