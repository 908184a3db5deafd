#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
#include "cli/batch/BatchOptions.h"
#include "cli/formats/Ggf.h"
#include "cli/formats/Text.h"
#include "cli/os/Interrupt.h"
#include "cli/os/ProcessFacts.h"
#include "cli/os/Terminal.h"
#include "cli/play/Game.h"
#include "cli/play/GameFile.h"
#include "cli/play/GameStart.h"
#include "cli/play/LineReader.h"
#include "cli/play/Openings.h"
#include "cli/play/Series.h"
#include "cli/session/Levels.h"

namespace orvane::cli {
namespace {

constexpr const char* NAME = "play";
constexpr int32_t GAMES_MAX = 100000;
constexpr double GAME_MINUTES_MAX = 1440.0;

// A clock given in minutes, as seconds: above 0 and at most a day.
Parsed<double> ParseMinutesFlag(const std::string& name, const std::string& minutes) {
    const std::optional<double> value = ParseDecimal(minutes);
    if (!value || *value <= 0.0 || *value > GAME_MINUTES_MAX) {
        return Parsed<double>::Fail(Cat("--", name, ": ", Quoted(minutes),
                                        " is not a number of minutes above 0 and at most 1440"));
    }
    return Parsed<double>::Ok(*value * 60.0);
}

// --level and --time for one player; `prefix` is "" or "second-".
Parsed<EnginePlayer> ReadPlayer(const Arguments& arguments, const std::string& prefix,
                                const EnginePlayer& base) {
    EnginePlayer player = base;
    if (const auto level = arguments.Value(prefix + "level")) {
        const Parsed<int32_t> value = ParseIntegerFlag(prefix + "level", *level, 0, LEVEL_MAX);
        if (!value.ok()) return Parsed<EnginePlayer>::Fail(value.error());
        player.level = value.value();
        player.levelGiven = true;
    }
    if (const auto seconds = arguments.Value(prefix + "time")) {
        const Parsed<double> value = ParseSecondsFlag(prefix + "time", *seconds);
        if (!value.ok()) return Parsed<EnginePlayer>::Fail(value.error());
        player.moveSeconds = value.value();
    }
    if (const auto minutes = arguments.Value(prefix + "game-time")) {
        const Parsed<double> value = ParseMinutesFlag(prefix + "game-time", *minutes);
        if (!value.ok()) return Parsed<EnginePlayer>::Fail(value.error());
        player.gameSeconds = value.value();
    }
    return Parsed<EnginePlayer>::Ok(player);
}

// The play options again for the workers of a series: all but those that spread it.
std::vector<std::string> SeriesWorkerArguments(const Arguments& arguments) {
    std::vector<std::string> words = {"series-worker"};
    for (const auto& [name, value] : arguments.values) {
        if (name == "jobs" || name == "shard") continue;
        words.push_back(value.empty() ? "--" + name : "--" + name + "=" + value);
    }
    return words;
}

// Who the engine plays (--colour, --self) with `player`'s settings, and the person's clock.
Parsed<GameSetup> ReadSetup(const Arguments& arguments, const EnginePlayer& player) {
    using Result = Parsed<GameSetup>;
    GameSetup setup;
    setup.players = {player, player};
    std::optional<std::string> colour = arguments.Value("colour");
    if (!colour) colour = arguments.Value("color");
    if (colour) {
        const std::string chosen = Lowered(*colour);
        if (chosen == "black" || chosen == "x") {
            setup.engine = {false, true};
        } else if (chosen == "white" || chosen == "o") {
            setup.engine = {true, false};
        } else {
            return Result::Fail("--colour: '" + *colour + "' is not black or white");
        }
    }
    const bool self = arguments.Has("self");
    if (self) {
        if (colour) return Result::Fail("--self and --colour exclude each other");
        setup.engine = {true, true};
    }
    if (const auto minutes = arguments.Value("my-time")) {
        if (self) return Result::Fail("--my-time is your clock: a game with --self has none");
        const Parsed<double> value = ParseMinutesFlag("my-time", *minutes);
        if (!value.ok()) return Result::Fail(value.error());
        setup.personSeconds = value.value();
    }
    return Result::Ok(setup);
}

// The games of a series (--games, engine games only); 0 for one game, which takes none of
// the options of a series.
Parsed<int32_t> ReadGames(const Arguments& arguments) {
    int32_t games = 0;
    if (const auto value = arguments.Value("games")) {
        if (!arguments.Has("self")) {
            return Parsed<int32_t>::Fail("--games plays a series of engine games: give --self too");
        }
        const Parsed<int32_t> number = ParseIntegerFlag("games", *value, 1, GAMES_MAX);
        if (!number.ok()) return number;
        games = number.value();
    }
    for (const char* option : {"openings", "second-level", "second-time", "second-game-time",
                               "jobs", "shard", "summary"}) {
        if (arguments.Has(option) && games == 0) {
            return Parsed<int32_t>::Fail(
                Cat("--", option, " belongs to a series: give --self --games N"));
        }
    }
    return Parsed<int32_t>::Ok(games);
}

GameDisplay ReadDisplay(const Arguments& arguments) {
    GameDisplay display;
    const bool terminal = IsTerminal(stdout) && !arguments.Has("plain");
    display.colours = terminal && std::getenv("NO_COLOR") == nullptr;
    display.redraw = terminal;
    display.echoInput = !IsTerminal(stdin);
    display.savePath = arguments.Value("save");
    return display;
}

// The game to start from (--from, or the initial position), with the file it came from in
// `display`; the --save file may not be that file.
Parsed<GameRecord> ReadStart(HostSession& session, const Arguments& arguments,
                             GameDisplay& display) {
    GameRecord start(InitialPosition());
    if (const auto from = arguments.Value("from")) {
        GameSource source;
        const Parsed<GameRecord> given = GameFromTextOrFile(session, *from, &source);
        if (!given.ok()) return Parsed<GameRecord>::Fail("--from: " + given.error());
        if (!source.note.empty()) Report(NAME, "--from: " + source.note);
        start = given.value();
        display.readFrom = source.file;
    }
    if (display.savePath) {
        if (const auto refused = SaveRefused(*display.savePath, display.readFrom)) {
            return Parsed<GameRecord>::Fail("--save: " + *refused);
        }
    }
    return Parsed<GameRecord>::Ok(start);
}

// A series of `games` engine games from `start`, `first` against the second player's
// settings, as the series options ask; a worker plays the games its parent sends.
int PlaySeriesAsAsked(HostSession& session, const Arguments& arguments, const GameRecord& start,
                      int32_t games, const EnginePlayer& first, const GameDisplay& display,
                      bool worker) {
    SeriesSettings series;
    series.games = games;
    series.first = first;
    const Parsed<EnginePlayer> second = ReadPlayer(arguments, "second-", first);
    if (!second.ok()) return Report(NAME, second.error());
    series.second = second.value();
    if (const auto path = arguments.Value("openings")) {
        Parsed<std::vector<GameRecord>> openings =
            ReadOpenings(session, *path, OpeningsUsed(series, games));
        if (!openings.ok()) return Report(NAME, "--openings: " + openings.error());
        series.openings = std::move(openings.value());
    } else if (!arguments.Has("from")) {
        // Games from the initial position alone repeat one another: a series is varied
        // by the shipped openings unless it is given a start.
        Parsed<std::vector<GameRecord>> openings =
            ShippedOpenings(session, OpeningsUsed(series, games));
        if (!openings.ok()) return Report(NAME, openings.error(), EXIT_NO_ENGINE);
        series.openings = std::move(openings.value());
    }
    if (const auto value = arguments.Value("jobs")) {
        const Parsed<int32_t> jobs = ParseJobs(*value, UsableProcessors());
        if (!jobs.ok()) return Report(NAME, jobs.error());
        series.jobs = jobs.value();
    }
    if (const auto value = arguments.Value("shard")) {
        const Parsed<Shard> shard = ParseShard(*value);
        if (!shard.ok()) return Report(NAME, shard.error());
        series.shard = shard.value();
    }
    if (arguments.Has("summary")) return SummariseSeriesShards(series, arguments.positional);
    series.workerArguments = SeriesWorkerArguments(arguments);
    if (worker) return ServeSeriesGames(session, start, series, display);
    return PlaySeries(session, start, series, display);
}

// Games from `start` with a person, or one engine game, until one is not followed by "new";
// a change to the setup in one game holds for the next.
int PlayGames(HostSession& session, const GameRecord& start, GameSetup setup,
              const GameDisplay& display) {
    if (display.savePath) {
        if (const auto failed = SaveGame(*display.savePath, start, setup, false)) {
            return Report(NAME, "--save: " + *failed);
        }
    }
    // Ctrl-C stops a think, and quits with the moves shown.
    CatchInterruptsOfThinks();
    LineReader input(std::cin);
    bool saveFailed = false;  // said on standard error when it happened
    while (true) {
        GameRecord record = start;
        const GameOutcome outcome = PlayGame(session, record, setup, display, &input);
        saveFailed = saveFailed || outcome.saveFailed;
        if (outcome.end == GameEnd::EngineFailed) return EXIT_NO_ENGINE;
        if (outcome.end == GameEnd::InputNotText) return EXIT_BAD_INPUT;
        if (outcome.end != GameEnd::NewGame) return saveFailed ? EXIT_CANNOT_WRITE : 0;
    }
}

// A game or a series as the options ask; a worker of a series plays the games its parent
// sends.
int PlayAsAsked(const Arguments& arguments, bool worker) {
    if (!arguments.positional.empty() && !arguments.Has("summary")) {
        return Report(NAME, "unexpected argument '" + arguments.positional.front() + "'");
    }
    const Parsed<EnginePlayer> player = ReadPlayer(arguments, "", EnginePlayer{});
    if (!player.ok()) return Report(NAME, player.error());
    const Parsed<GameSetup> setup = ReadSetup(arguments, player.value());
    if (!setup.ok()) return Report(NAME, setup.error());
    const Parsed<int32_t> games = ReadGames(arguments);
    if (!games.ok()) return Report(NAME, games.error());
    GameDisplay display = ReadDisplay(arguments);

    const Parsed<HostSession*> opened = OpenSession(arguments);
    if (!opened.ok()) return Report(NAME, opened.error(), EXIT_NO_ENGINE);
    HostSession& session = *opened.value();
    const Parsed<GameRecord> start = ReadStart(session, arguments, display);
    if (!start.ok()) return Report(NAME, start.error());
    if (games.value() > 0) {
        return PlaySeriesAsAsked(session, arguments, start.value(), games.value(), player.value(),
                                 display, worker);
    }
    return PlayGames(session, start.value(), setup.value(), display);
}

}  // namespace

int RunPlay(const Arguments& arguments) {
    return PlayAsAsked(arguments, false);
}

int RunSeriesWorker(const Arguments& arguments) {
    return PlayAsAsked(arguments, true);
}

}  // namespace orvane::cli
