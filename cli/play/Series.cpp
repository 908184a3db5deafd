#include "cli/play/Series.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>

#include "cli/ProgramSupport.h"
#include "cli/batch/JobsInOrder.h"
#include "cli/batch/SeriesTally.h"
#include "cli/batch/ShardOutputs.h"
#include "cli/batch/WorkerPool.h"
#include "cli/batch/WorkerService.h"
#include "cli/display/TextWrap.h"
#include "cli/formats/Ggf.h"
#include "cli/formats/Score.h"
#include "cli/formats/Text.h"
#include "cli/os/Interrupt.h"
#include "cli/os/Terminal.h"
#include "cli/os/WholeFile.h"
#include "cli/play/GameFile.h"

namespace orvane::cli {
namespace {

std::string ResultsText(const PlayerTally& results) {
    return Cat(std::to_string(results.wins), results.wins == 1 ? " win, " : " wins, ",
               std::to_string(results.losses), results.losses == 1 ? " loss, " : " losses, ",
               std::to_string(results.draws), results.draws == 1 ? " draw" : " draws", " (discs ",
               Signed(results.discs), " in all)");
}

ThinkTotals CostOf(const PlayerTally& player) {
    return {player.moves, player.nodes, player.milliseconds};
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

// "  Moves: f5 d6 ...": one line a game where a script reads it; on a terminal broken
// between moves to its width, the lines after the first under the first move, so that the
// terminal never breaks one in two.
std::string MovesLines(const GameRecord& record) {
    const std::string first = "  Moves: ";
    const std::string moves = MoveListText(record);
    const size_t columns = TerminalColumns(stdout);
    if (columns == 0 || moves.empty()) return first + moves + "\n";
    // Off the last column, where some terminals wrap at once; at least a move a line.
    const size_t width = columns > first.size() + 3 ? columns - 1 - first.size() : 2;
    const std::string wrapped = Wrapped(moves, width);
    std::string text;
    for (size_t at = 0; at < wrapped.size();) {
        const size_t end = wrapped.find('\n', at);
        text += Cat(text.empty() ? first : std::string(first.size(), ' '),
                    wrapped.substr(at, end - at), "\n");
        at = end + 1;
    }
    return text;
}

// One game of the series as it ended.
struct SeriesGame {
    size_t opening = 0;
    bool firstIsBlack = true;
    GameRecord record{InitialPosition()};
    ThinkTotals first;
    ThinkTotals second;
};

// Where game `game` starts and who plays Black in it.
SeriesGame GameStart(const GameRecord& start, const SeriesSettings& settings, int32_t game) {
    SeriesGame played;
    const size_t number = static_cast<size_t>(PlayersDiffer(settings) ? game / 2 : game);
    played.opening = settings.openings.empty() ? 0 : number % settings.openings.size();
    played.record = settings.openings.empty() ? start : settings.openings[played.opening];
    played.firstIsBlack = game % 2 == 0;
    return played;
}

// nullopt when the engine failed.
std::optional<SeriesGame> PlayOne(HostSession& session, const GameRecord& start,
                                  const SeriesSettings& settings, const GameDisplay& display,
                                  int32_t game) {
    GameDisplay quiet = display;
    quiet.quiet = true;
    quiet.savePath.reset();
    SeriesGame played = GameStart(start, settings, game);
    GameSetup setup;
    setup.engine = {true, true};
    setup.players = played.firstIsBlack
                        ? std::array<EnginePlayer, 2>{settings.first, settings.second}
                        : std::array<EnginePlayer, 2>{settings.second, settings.first};
    const GameOutcome outcome = PlayGame(session, played.record, setup, quiet, nullptr);
    if (outcome.end == GameEnd::EngineFailed) return std::nullopt;
    played.first = outcome.totals[played.firstIsBlack ? 0 : 1];
    played.second = outcome.totals[played.firstIsBlack ? 1 : 0];
    return played;
}

// `value` in full, as ParseDecimal reads it back (fixed notation, the shortest that does);
// empty for none.
std::string ExactDecimal(const std::optional<double>& value) {
    if (!value) return "";
    char text[400];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, *value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : "";
}

// A played game as a worker sends it: each player's moves, nodes and milliseconds, then
// the moves after the game's start, each "move/evaluation/seconds" ("-1" a pass), so that
// the parent's --save file holds what a series in one process writes.
std::string GameText(const SeriesGame& played, size_t startLength) {
    std::string text;
    for (const ThinkTotals* totals : {&played.first, &played.second}) {
        text += Cat(std::to_string(totals->moves), " ", std::to_string(totals->nodes), " ",
                    std::to_string(totals->milliseconds), " ");
    }
    for (size_t i = startLength; i < played.record.Cursor(); ++i) {
        const GameMove& move = played.record.MoveAt(i);
        text += Cat(std::to_string(move.move), "/", ExactDecimal(move.eval), "/",
                    ExactDecimal(move.seconds), ",");
    }
    return text;
}

// "3.5" read back, or nothing from ""; false for anything else.
bool ReadDecimal(std::string_view text, std::optional<double>& value) {
    if (text.empty()) return true;
    value = ParseDecimal(text);
    return value.has_value();
}

// A worker's game read back: every figure in range and every move legal from the game's
// start to its end. nullopt for anything else.
std::optional<SeriesGame> ReadGame(HostSession& session, const GameRecord& start,
                                   const SeriesSettings& settings, int32_t game,
                                   const std::string& text) {
    constexpr int64_t MOVES_MAX = 64;
    SeriesGame played = GameStart(start, settings, game);
    std::istringstream in(text);
    for (ThinkTotals* totals : {&played.first, &played.second}) {
        if (!(in >> totals->moves >> totals->nodes >> totals->milliseconds) || totals->moves < 0 ||
            totals->moves > MOVES_MAX) {
            return std::nullopt;
        }
    }
    std::string moves;
    in >> moves;
    std::string rest;
    if (in >> rest) return std::nullopt;
    std::istringstream list(moves);
    int32_t count = 0;
    for (std::string word; std::getline(list, word, ',');) {
        const size_t slash = word.find('/');
        const size_t second = slash == std::string::npos ? slash : word.find('/', slash + 1);
        const std::string square = word.substr(0, slash);
        if (++count > 2 * MOVES_MAX || square.empty() || square.size() > 2 ||
            second == std::string::npos) {
            return std::nullopt;
        }
        const std::optional<double> value = ParseDecimal(square);
        const int32_t move = value ? static_cast<int32_t>(*value) : -2;
        if (!value || *value != move || move < PASS || move > 63) return std::nullopt;
        Position after = played.record.Current();
        const int32_t side = after.side;
        if (!session.Play(after, move)) return std::nullopt;
        GameMove made;
        made.side = side;
        made.move = move;
        made.byEngine = true;
        const std::string_view figures(word);
        if (!ReadDecimal(figures.substr(slash + 1, second - slash - 1), made.eval) ||
            !ReadDecimal(figures.substr(second + 1), made.seconds)) {
            return std::nullopt;
        }
        // Who played it, as the game in one process names its player.
        const bool byFirst = (side == BLACK) == played.firstIsBlack;
        if (move != PASS) made.player = (byFirst ? settings.first : settings.second).Name();
        played.record.Play(made, after);
    }
    if (!session.GameOver(played.record.Current())) return std::nullopt;
    return played;
}

// The summary of a series (or of the shards of one): Black's and White's wins, and each
// player's results and costs.
void PrintSummary(const SeriesSettings& settings, const SeriesTally& tally) {
    const bool samePlayers = !PlayersDiffer(settings);
    std::cout << "\nSeries of " << tally.games << (tally.games == 1 ? " game" : " games")
              << ": Black won " << tally.blackWins << ", White won " << tally.whiteWins << ", "
              << tally.draws << (tally.draws == 1 ? " draw" : " draws") << "\n";
    if (samePlayers) {
        ThinkTotals all = CostOf(tally.first);
        all.Add(CostOf(tally.second));
        std::cout << "Both sides " << settings.first.Name() << ": " << CostText(all) << "\n";
    } else {
        std::cout << "first (" << settings.first.Name() << "): " << ResultsText(tally.first) << "; "
                  << CostText(CostOf(tally.first)) << "\n"
                  << "second (" << settings.second.Name() << "): " << ResultsText(tally.second)
                  << "; " << CostText(CostOf(tally.second)) << "\n";
    }
    std::cout << std::flush;
}

// The per-game lines, from the games in game order, and their tally.
class SeriesReport {
  public:
    SeriesReport(const SeriesSettings& settings, const std::optional<std::string>& savePath)
        : settings_(settings), samePlayers_(!PlayersDiffer(settings)), savePath_(savePath) {}

    void Add(int32_t game, const SeriesGame& played) {
        ++tally_.games;
        Keep(played);
        const int32_t blackScore = FinalScore(played.record.Current().board, BLACK);
        tally_.blackWins += blackScore > 0;
        tally_.whiteWins += blackScore < 0;
        tally_.draws += blackScore == 0;
        const int32_t firstScore = played.firstIsBlack ? blackScore : -blackScore;
        for (PlayerTally* player : {&tally_.first, &tally_.second}) {
            const int32_t score = player == &tally_.first ? firstScore : -firstScore;
            const ThinkTotals& cost = player == &tally_.first ? played.first : played.second;
            player->wins += score > 0;
            player->losses += score < 0;
            player->draws += score == 0;
            player->discs += score;
            player->moves += cost.moves;
            player->nodes += cost.nodes;
            player->milliseconds += cost.milliseconds;
        }
        std::string line =
            Cat("Game ", std::to_string(game + 1), " of ", std::to_string(settings_.games));
        if (!samePlayers_) line += Cat(", first plays ", played.firstIsBlack ? "Black" : "White");
        if (!settings_.openings.empty()) {
            line += Cat(", opening ", std::to_string(played.opening + 1));
        }
        std::cout << line << ": " << FinishedGameText(played.record.Current().board) << "\n"
                  << MovesLines(played.record) << std::flush;
    }

    // Whether every save to the --save file succeeded.
    bool Saved() const { return !saveFailed_; }

    void Summary() {
        WriteSaved();
        PrintSummary(settings_, tally_);
    }

    const SeriesTally& tally() const { return tally_; }

  private:
    // The game joins the --save file's games. The file is written whole after each game,
    // and in a long series once it has grown by a twentieth, so that writing it costs
    // about twenty times its size in all rather than the square of the games.
    void Keep(const SeriesGame& played) {
        if (!savePath_) return;
        GameSetup setup;
        setup.engine = {true, true};
        setup.players = played.firstIsBlack
                            ? std::array<EnginePlayer, 2>{settings_.first, settings_.second}
                            : std::array<EnginePlayer, 2>{settings_.second, settings_.first};
        saved_ += GameAsGgf(played.record, setup, true) + "\n";
        if (tally_.games - savedGames_ >= std::max(1, tally_.games / 20)) WriteSaved();
    }

    void WriteSaved() {
        if (!savePath_ || savedGames_ == tally_.games) return;
        savedGames_ = tally_.games;
        const std::optional<std::string> failed = ReplaceWholeFile(*savePath_, saved_);
        if (failed && !saveFailed_) {
            Report("play", Cat("--save: ", *failed, "; the series goes on unsaved"),
                   EXIT_CANNOT_WRITE);
        }
        saveFailed_ = saveFailed_ || failed.has_value();
    }

    const SeriesSettings& settings_;
    bool samePlayers_;
    const std::optional<std::string>& savePath_;
    std::string saved_;
    int32_t savedGames_ = 0;
    bool saveFailed_ = false;
    SeriesTally tally_;
};

// What became of each worker that had a game, in order.
std::string JoinedFailures(const std::vector<std::string>& failures) {
    std::string why;
    for (const std::string& failure : failures)
        why += Cat(why.empty() ? "" : "; then ", failure);
    return why;
}

// How long a worker may play one game before it is taken for hung: the players' clocks, or
// their time a move over the most moves a game can have, and a margin; an hour for games
// played by level alone.
uint32_t GameTimeLimitMs(const SeriesSettings& settings) {
    constexpr double MARGIN_SECONDS = 120.0;
    constexpr double LEVEL_GAME_SECONDS = 3600.0;
    constexpr double MOVES = 32.0;  // one side's moves at most, passes aside
    double seconds = MARGIN_SECONDS;
    for (const EnginePlayer* player : {&settings.first, &settings.second}) {
        if (player->gameSeconds) {
            seconds += *player->gameSeconds;
        } else if (player->moveSeconds) {
            seconds += *player->moveSeconds * MOVES;
        } else {
            seconds += LEVEL_GAME_SECONDS;
        }
    }
    return static_cast<uint32_t>(seconds * 1000.0);
}

// A game's line when the workers that had it both ended before it was over, so that the
// games after it follow.
void PrintNotPlayed(const SeriesSettings& settings, int32_t game,
                    const std::vector<std::string>& failures) {
    std::cout << Cat("Game ", std::to_string(game + 1), " of ", std::to_string(settings.games),
                     ": NOT PLAYED (", JoinedFailures(failures), ")\n")
              << std::flush;
}

// The games spread over worker processes; the lines come out in game order as the games
// end. A game whose workers both failed ends the series with the status that says so.
int PlayWithWorkers(HostSession& session, const GameRecord& start, const SeriesSettings& settings,
                    const std::vector<int32_t>& games, SeriesReport& report) {
    std::vector<std::optional<SeriesGame>> results(games.size());
    std::vector<std::vector<std::string>> failures(games.size());
    int32_t lost = 0;
    bool troubled = false;
    JobsInOrder jobs;
    jobs.command = "play";
    jobs.pool = {settings.workerArguments, settings.jobs, GameTimeLimitMs(settings), {}};
    jobs.done = "played";
    jobs.doing = "playing";
    jobs.item = "game";
    for (const int32_t game : games) {
        jobs.requests.push_back(std::to_string(game));
        jobs.names.push_back(game + 1);
    }
    jobs.accepts = [&](size_t job, const std::string& payload) {
        return ReadGame(session, start, settings, games[job], payload).has_value();
    };
    jobs.keep = [&](size_t job, JobReply reply) {
        troubled = troubled || !reply.failures.empty();
        failures[job] = std::move(reply.failures);
        if (reply.payload) {
            results[job] = ReadGame(session, start, settings, games[job], *reply.payload);
        }
    };
    jobs.show = [&](size_t job) {
        if (!results[job]) {
            ++lost;
            PrintNotPlayed(settings, games[job], failures[job]);
            return true;
        }
        report.Add(games[job], *results[job]);
        for (const std::string& failure : failures[job])
            std::cout << "  " << failure << "; played again in a new worker\n";
        return true;
    };
    const std::optional<JobsOutcome> outcome = RunJobsInOrder(jobs);
    if (!outcome) return EXIT_INTERRUPTED;
    if (lost > 0) {
        Report("play",
               Cat(std::to_string(lost), lost == 1 ? " game was" : " games were",
                   " not played: the workers that had it ended before it was over"),
               EXIT_WORKER_FAILED);
    }
    std::fprintf(stderr, "orvane play: %d workers, %s\n", outcome->workers,
                 ResidentText(outcome->pool).c_str());
    return lost > 0 || troubled ? EXIT_WORKER_FAILED : 0;
}

}  // namespace

bool PlayersDiffer(const SeriesSettings& settings) {
    return settings.first.Name() != settings.second.Name();
}

int32_t OpeningsUsed(const SeriesSettings& settings, int32_t games) {
    return PlayersDiffer(settings) ? (games + 1) / 2 : games;
}

int PlaySeries(HostSession& session, const GameRecord& start, const SeriesSettings& settings,
               const GameDisplay& display) {
    std::vector<int32_t> games;
    for (int32_t game = 0; game < settings.games; ++game) {
        if (settings.shard.Takes(static_cast<size_t>(game))) games.push_back(game);
    }
    SeriesReport report(settings, display.savePath);
    int status = 0;
    if (settings.jobs > 1 && games.size() > 1) {
        status = PlayWithWorkers(session, start, settings, games, report);
        if (status != 0 && status != EXIT_WORKER_FAILED) return status;
    } else {
        for (const int32_t game : games) {
            const std::optional<SeriesGame> played =
                PlayOne(session, start, settings, display, game);
            if (!played) return EXIT_NO_ENGINE;
            report.Add(game, *played);
        }
    }
    report.Summary();
    if (!settings.shard.whole()) {
        std::cout << SeriesShardLine({settings.shard, settings.games, report.tally()}) << "\n"
                  << std::flush;
    }
    return status == 0 && !report.Saved() ? EXIT_CANNOT_WRITE : status;
}

int SummariseSeriesShards(const SeriesSettings& settings, const std::vector<std::string>& paths) {
    constexpr const char* NAME = "play";
    if (paths.empty())
        return Report(NAME, "--summary reads the outputs of a series' shards: give them");
    ShardLines<SeriesShardFigures> lines;
    lines.prefix = "series shard ";
    lines.run = "series";
    lines.writer = "play --shard";
    lines.parse = ParseSeriesShardLine;
    lines.sameRun = [&](const SeriesShardFigures&, const SeriesShardFigures& line) {
        return line.seriesGames == settings.games;
    };
    const Parsed<std::vector<SeriesShardFigures>> shards = ReadShardOutputs(paths, lines);
    if (!shards.ok()) return Report(NAME, shards.error());
    SeriesTally whole;
    for (const SeriesShardFigures& shard : shards.value())
        whole.Add(shard.tally);
    if (whole.games != settings.games) {
        return Report(NAME, Cat("the shards hold ", std::to_string(whole.games), " of the series' ",
                                std::to_string(settings.games), " games"));
    }
    PrintSummary(settings, whole);
    std::cout << "from " << shards.value().size() << " shards\n" << std::flush;
    return 0;
}

int ServeSeriesGames(HostSession& session, const GameRecord& start, const SeriesSettings& settings,
                     const GameDisplay& display) {
    return ServeJobs([&](const std::string& payload,
                         const ProgressSignal&) -> std::optional<std::string> {
        const std::optional<double> number = ParseDecimal(payload);
        if (!number || *number < 0 || *number >= settings.games ||
            *number != static_cast<int32_t>(*number)) {
            return std::nullopt;
        }
        const int32_t game = static_cast<int32_t>(*number);
        const std::optional<SeriesGame> played = PlayOne(session, start, settings, display, game);
        if (!played) return std::nullopt;
        return GameText(*played, GameStart(start, settings, game).record.Cursor());
    });
}

}  // namespace orvane::cli
