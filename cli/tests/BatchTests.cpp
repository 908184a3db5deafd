#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/formats/Ggf.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"
#include "cli/tests/ChildProcess.h"
#include "cli/tests/ProcessList.h"
#include "cli/tests/ProgramOutput.h"
#include "cli/tests/TestInputs.h"
#include "testsupport/SourceTree.h"

#if defined(__linux__)
#include <signal.h>
#endif

namespace orvane::cli::testing {
namespace {

// The position lines of a shipped suite.
std::vector<std::string> SuiteLines(const std::string& name) {
    std::ifstream suite(orvane::testing::SourcePath("data/suites/" + name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(suite, line);) {
        if (!line.empty() && line[0] != '%') lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool IsNumber(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// Whether the words are those of a position's line: its number, then (with --wide) the 64
// squares and the side, the empty squares, the values, the move, nodes, time and speed.
bool IsWideLine(const std::vector<std::string>& words) {
    return words.size() >= 11 && IsNumber(words[0]) && words[1].size() == 64;
}
bool IsPositionLine(const std::vector<std::string>& words) {
    return IsWideLine(words) || (words.size() >= 9 && IsNumber(words[0]) && IsNumber(words[1]) &&
                                 words[6].back() == 's');
}

// A position's line of solve's output, by its line number: what must not change from run
// to run (the position where the line shows it, the expected and found values, the
// result). The move among equal moves, the nodes and the time may.
std::map<int, std::string> PositionLines(const std::string& output) {
    std::map<int, std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> words = Words(line);
        if (!IsPositionLine(words)) continue;
        const int number = std::stoi(words[0]);
        EXPECT_EQ(lines.count(number), 0u) << "line " << number << " twice:\n" << output;
        const size_t values = IsWideLine(words) ? 6 : 4;
        std::string kept;
        for (size_t i = 1; i < values; ++i)
            kept += words[i] + " ";
        for (size_t i = values + 4; i < words.size(); ++i)
            kept += " " + words[i];
        lines[number] = kept;
    }
    return lines;
}

// The output with the notes under a line joined to it, as they read before they are
// wrapped to the terminal's width.
std::string Unwrapped(const std::string& output) {
    const std::string indent = "\n     ";
    std::string text;
    for (size_t at = 0; at < output.size();) {
        if (output.compare(at, indent.size(), indent) == 0) {
            text += ' ';
            at += indent.size();
        } else {
            text += output[at++];
        }
    }
    return text;
}

std::vector<int> NumbersInOrder(const std::string& output) {
    std::vector<int> numbers;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> words = Words(line);
        if (IsPositionLine(words)) numbers.push_back(std::stoi(words[0]));
    }
    return numbers;
}

// A slower position first, so that the quick ones after it finish before it; in a file of
// the test's own, since tests run side by side.
std::string MixedSuite(const std::string& name) {
    std::vector<std::string> lines = {SuiteLines("extended.obf")[3]};
    for (const std::string& line : SuiteLines("quick.obf"))
        lines.push_back(line);
    return WriteFile(name, Joined(lines));
}

// The summary line without its nodes and time.
std::string SummaryCounts(const std::string& output) {
    const std::string line = "9 positions" + LineStarting(output, "9 positions");
    return line.substr(0, line.find(';'));
}

TEST(CliSolveJobs, LinesInFileOrderWithTheValuesOfOneJob) {
    const std::string path = MixedSuite("batch-order.obf");
    const RunResult one = RunProgram({"solve", path, "--wide"}, "", 300000);
    ASSERT_EQ(one.status, 0) << one.output << one.errors;
    ASSERT_EQ(PositionLines(one.output).size(), 9u) << one.output;
    for (const std::string jobs : {"3", "0"}) {
        const RunResult many = RunProgram({"solve", path, "--wide", "--jobs", jobs}, "", 300000);
        EXPECT_EQ(many.status, 0) << many.output << many.errors;
        EXPECT_EQ(NumbersInOrder(many.output), NumbersInOrder(one.output)) << many.output;
        EXPECT_EQ(PositionLines(many.output), PositionLines(one.output)) << many.output;
        EXPECT_EQ(SummaryCounts(many.output), SummaryCounts(one.output)) << many.output;
        EXPECT_EQ(SummaryCounts(many.output), "9 positions, 9 agree, 0 differ");
        EXPECT_NE(many.errors.find(" MiB resident each"), std::string::npos) << many.errors;
    }
}

TEST(CliSolveJobs, FourShardsGiveEachPositionOnceWithTheValuesOfOneRun) {
    const std::string path = MixedSuite("batch-shards.obf");
    const RunResult whole = RunProgram({"solve", path, "--wide"}, "", 300000);
    ASSERT_EQ(whole.status, 0) << whole.errors;
    ASSERT_EQ(PositionLines(whole.output).size(), 9u) << whole.output;
    std::map<int, std::string> joined;
    std::vector<std::string> outputs;
    for (int part = 1; part <= 4; ++part) {
        const std::string shard = std::to_string(part) + "/4";
        const RunResult run =
            RunProgram({"solve", path, "--wide", "--shard", shard, "--jobs", "2"}, "", 300000);
        EXPECT_EQ(run.status, 0) << shard << run.output << run.errors;
        for (const auto& [number, line] : PositionLines(run.output)) {
            EXPECT_TRUE(joined.emplace(number, line).second) << "line " << number << " twice";
        }
        std::string name = "batch-shard-";
        name += std::to_string(part);
        name += ".txt";
        outputs.push_back(WriteFile(name, run.output));
    }
    EXPECT_EQ(joined, PositionLines(whole.output));

    std::vector<std::string> summary = {"solve", "--summary"};
    summary.insert(summary.end(), outputs.begin(), outputs.end());
    const RunResult all = RunProgram(summary);
    EXPECT_EQ(all.status, 0) << all.errors;
    EXPECT_EQ(SummaryCounts(all.output), SummaryCounts(whole.output)) << all.output;

    // A shard missing or given twice is named, not summed.
    const RunResult three = RunProgram({"solve", "--summary", outputs[0], outputs[1], outputs[3]});
    EXPECT_EQ(three.status, 2);
    EXPECT_NE(three.errors.find("shards missing of 4: 3"), std::string::npos) << three.errors;
    const RunResult twice =
        RunProgram({"solve", "--summary", outputs[0], outputs[1], outputs[2], outputs[2]});
    EXPECT_EQ(twice.status, 2);
    EXPECT_NE(twice.errors.find("shard 3/4 is given twice"), std::string::npos) << twice.errors;
}

TEST(CliSolveJobs, BadBatchOptionsAreRefused) {
    const std::string path = MixedSuite("batch-options.obf");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"solve", path, "--jobs", "-1"}, "--jobs: '-1' is not a whole number from 0 to 256"},
        {{"solve", path, "--shard", "5/4"}, "--shard: '5/4' is not K/N"},
        {{"solve", path, "--shard", "0/4"}, "--shard: '0/4' is not K/N"},
        {{"solve", path, "--shard", "1"}, "--shard: '1' is not K/N"},
        {{"solve", path, "--worker-silence", "0.5"}, "--worker-silence: '0.5' is below a second"},
        {{"solve", "--summary", path}, "no shard figures"},
        {{"solve-worker", path}, "a worker takes no FILE"},
        {{"solve-worker", "--jobs", "2"}, "unknown option --jobs"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunProgram(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
}

// The numbers of the games a series printed, in the order printed ("Game 3 of 6: ...").
std::vector<int> GameNumbers(const std::string& output) {
    std::vector<int> numbers;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Game ", 0) == 0) numbers.push_back(std::stoi(line.substr(5)));
    }
    return numbers;
}

// The games of a series are played by random openings of the engine's own, so two runs
// play other games; what must hold is the order, the count, and the parts of the shards.
TEST(CliSeriesJobs, GamesInOrderAndShardsGiveEachGameOnce) {
    const std::vector<std::string> series = {"play", "--self", "--games", "5", "--level", "202"};
    std::vector<std::string> arguments = series;
    arguments.insert(arguments.end(), {"--jobs", "3"});
    const RunResult run = RunProgram(arguments, "", 300000);
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(GameNumbers(run.output), (std::vector<int>{1, 2, 3, 4, 5})) << run.output;
    const std::vector<std::string> counts = Words(LineStarting(run.output, "Series of 5 games: "));
    ASSERT_EQ(counts.size(), 8u) << run.output;
    EXPECT_EQ(std::stoi(counts[2]) + std::stoi(counts[5]) + std::stoi(counts[6]), 5) << run.output;
    EXPECT_NE(run.errors.find(" MiB resident each"), std::string::npos) << run.errors;

    std::vector<int> all;
    std::vector<std::string> summary = series;
    summary.push_back("--summary");
    int32_t firstMoves = 0;
    for (const std::string shard : {"1/2", "2/2"}) {
        arguments = series;
        arguments.insert(arguments.end(), {"--shard", shard, "--jobs", "2"});
        const RunResult part = RunProgram(arguments, "", 300000);
        EXPECT_EQ(part.status, 0) << part.errors;
        const std::vector<int> numbers = GameNumbers(part.output);
        all.insert(all.end(), numbers.begin(), numbers.end());
        std::string name = "batch-series-";
        name += shard[0];
        summary.push_back(WriteFile(name, part.output));
        firstMoves += std::stoi(Words(LineStarting(part.output, "Both sides level 202: "))[0]);
    }
    EXPECT_EQ(all, (std::vector<int>{1, 3, 5, 2, 4}));
    // The parts' figures add up to the whole series.
    const RunResult whole = RunProgram(summary);
    EXPECT_EQ(whole.status, 0) << whole.errors;
    EXPECT_NE(whole.output.find("Series of 5 games: "), std::string::npos) << whole.output;
    EXPECT_EQ(Words(LineStarting(whole.output, "Both sides level 202: "))[0],
              std::to_string(firstMoves))
        << whole.output;

    const RunResult alone = RunProgram({"play", "--jobs", "2"});
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.errors.find("--jobs belongs to a series"), std::string::npos) << alone.errors;
}

// What a saved game says of who played and how: PB and PW, and how many of the engine's
// moves (the non-passes from its first recorded one on) lack the seconds they took.
std::string SavedShape(const std::string& line) {
    const size_t black = line.find("PB[");
    const size_t end = line.find("RE[");
    const Parsed<GgfGame> game = ParseGgf(line);
    if (black == std::string::npos || end == std::string::npos || !game.ok()) return line;
    int32_t unrecorded = 0;
    bool engine = false;
    for (const GgfMove& move : game.value().moves) {
        engine = engine || move.recorded.seconds.has_value();
        if (engine && move.recorded.move != PASS && !move.recorded.seconds) ++unrecorded;
    }
    return Cat(line.substr(black, end - black), " engine moves ", engine ? "recorded" : "none",
               ", ", std::to_string(unrecorded), " without their seconds");
}

// A series in worker processes saves what one in a single process does: the players named
// from the move where each began after the opening, each engine move with its figures.
TEST(CliSeriesJobs, SavedGamesAreTheSameWithWorkers) {
    std::vector<std::vector<std::string>> shapes;
    for (const bool workers : {false, true}) {
        const std::string path = UniqueScratchPath(workers ? "series-jobs.ggf" : "series.ggf");
        std::vector<std::string> arguments = {"play",    "--self", "--games", "3",
                                              "--level", "202",    "--save",  path};
        if (workers) arguments.insert(arguments.end(), {"--jobs", "2"});
        const RunResult run = RunProgram(arguments, "", 300000);
        EXPECT_EQ(run.status, 0) << run.errors;
        std::ifstream file(path);
        std::vector<std::string> games;
        for (std::string line; std::getline(file, line);)
            games.push_back(SavedShape(line));
        shapes.push_back(games);
    }
    ASSERT_EQ(shapes[0].size(), 3u);
    EXPECT_EQ(shapes[0][0],
              "PB[orvane level 202 from move 7]PW[orvane level 202 from move 8] engine moves "
              "recorded, 0 without their seconds");
    EXPECT_EQ(shapes[1], shapes[0]);
}

// Waits until the run has `count` workers, and a moment more for them to take their jobs.
std::vector<uint32_t> BusyWorkers(const ChildProcess& run, size_t count) {
    const int64_t deadline = NowMs() + 60000;
    std::vector<uint32_t> workers;
    while (NowMs() < deadline) {
        workers = ChildrenOf(run.Id());
        if (workers.size() >= count) break;
        SleepMs(10);
    }
    SleepMs(300);
    return workers;
}

// Slow positions, each held by a worker for a second or more.
std::string SlowSuite(int count) {
    const std::string slow = SuiteLines("extended.obf")[4];
    std::string name = "batch-slow-";
    name += std::to_string(count);
    name += ".obf";
    return WriteFile(name, Joined(std::vector<std::string>(static_cast<size_t>(count), slow)));
}

TEST(CliSolveJobs, AKilledWorkersPositionIsSolvedAgainAndTheStatusSaysSo) {
    ChildProcess run({"solve", SlowSuite(2), "--jobs", "2"});
    const std::vector<uint32_t> workers = BusyWorkers(run, 2);
    ASSERT_EQ(workers.size(), 2u);
    ASSERT_TRUE(KillProcess(workers[0]));
    const int status = run.Wait(300000);
    EXPECT_EQ(status, 5) << run.output() << run.errors();
#if defined(_WIN32)
    const std::string ended = "the worker ended: exit status 9";
#else
    const std::string ended = "the worker ended: signal 9";
#endif
    EXPECT_NE(Unwrapped(run.output()).find(" " + ended + "; solved again in a new worker\n"),
              std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("2 positions, 2 agree, 0 differ;"), std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("1 position was taken from workers that ended"), std::string::npos)
        << run.output();
}

// Kills one of the run's busy workers, and then the new worker that takes its job again, so
// that the job is lost. False when a worker could not be found or killed.
bool KillAWorkerTwice(const ChildProcess& run, size_t workers) {
    const std::vector<uint32_t> first = BusyWorkers(run, workers);
    if (first.size() != workers || !KillProcess(first[0])) return false;
    const int64_t deadline = NowMs() + 60000;
    while (NowMs() < deadline) {
        for (const uint32_t worker : ChildrenOf(run.Id())) {
            if (std::find(first.begin(), first.end(), worker) == first.end()) {
                // Once it has begun on the job (Wine lets a process that has not yet run
                // be killed without ending it).
                SleepMs(300);
                return KillProcess(worker);
            }
        }
        SleepMs(5);
    }
    return false;
}

TEST(CliSolveJobs, APositionWhoseWorkersBothEndIsNotSolvedAndTheOthersAre) {
    ChildProcess run({"solve", SlowSuite(2), "--jobs", "2"});
    ASSERT_TRUE(KillAWorkerTwice(run, 2));
    EXPECT_EQ(run.Wait(300000), 5) << run.output() << run.errors();
#if defined(_WIN32)
    const std::string ended = "the worker ended: exit status 9";
#else
    const std::string ended = "the worker ended: signal 9";
#endif
    EXPECT_NE(Unwrapped(run.output())
                  .find(" " + ended + "; then " + ended + "; the position was not solved\n"),
              std::string::npos)
        << run.output();
    EXPECT_EQ(NumbersInOrder(run.output()), (std::vector<int>{1, 2})) << run.output();
    EXPECT_NE(run.output().find("NOT SOLVED"), std::string::npos) << run.output();
    EXPECT_NE(run.output().find("2 positions, 1 agree, 0 differ, 1 not solved;"), std::string::npos)
        << run.output();
}

// A game whose workers both end has its line, and the games after it still come in order.
TEST(CliSeriesJobs, AGameWhoseWorkersBothEndIsNamedAndTheOthersFollow) {
    ChildProcess run({"play", "--self", "--games", "2", "--level", "1014", "--jobs", "2"});
    ASSERT_TRUE(KillAWorkerTwice(run, 2));
    EXPECT_EQ(run.Wait(300000), 5) << run.output() << run.errors();
    EXPECT_EQ(GameNumbers(run.output()), (std::vector<int>{1, 2})) << run.output();
    EXPECT_NE(run.output().find(": NOT PLAYED (the worker ended: "), std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("Series of 1 game: "), std::string::npos) << run.output();
    EXPECT_NE(run.errors().find("1 game was not played"), std::string::npos) << run.errors();
}

// However the parent goes, even killed at once, its workers go with it at once: not when
// they are done with positions that would keep them a minute.
TEST(CliSolveJobs, WorkersEndWithAKilledParent) {
    const std::string deep = "O--------O-OOO---OOOOXO--OXXOOXOO-XXO-OOOXXOXX-OXXXXX----O--X--- X";
    const std::string path =
        WriteFile("batch-parent-killed.obf", Joined(std::vector<std::string>(3, deep)));
    ChildProcess run({"solve", path, "--jobs", "3", "--time", "60"});
    const std::vector<uint32_t> workers = BusyWorkers(run, 3);
    ASSERT_EQ(workers.size(), 3u);
    // The run's pipes stay open as long as a worker holds them: its end is waited for after.
    const int64_t deadline = NowMs() + 5000;
    ASSERT_TRUE(KillProcess(run.Id()));
    std::vector<uint32_t> left = workers;
    while (!left.empty() && NowMs() < deadline) {
        std::erase_if(left, [](uint32_t worker) { return !ProcessRuns(worker); });
        SleepMs(20);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " workers outlived their parent";
    for (const uint32_t worker : left)
        KillProcess(worker);
    run.Wait(60000);
}

#if defined(__linux__)

// Whether `pid` is still a worker of this program (a process number may be used again,
// but not for this program's worker).
bool IsWorker(uint32_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::string cmdline((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return cmdline.find(std::string("\0solve-worker\0", 14)) != std::string::npos;
}

TEST(CliSolveJobs, AnInterruptEndsEveryWorker) {
    ChildProcess run({"solve", SlowSuite(3), "--jobs", "3"});
    const std::vector<uint32_t> workers = BusyWorkers(run, 3);
    ASSERT_EQ(workers.size(), 3u);
    for (const uint32_t worker : workers)
        EXPECT_TRUE(IsWorker(worker));
    ASSERT_EQ(kill(static_cast<pid_t>(run.Id()), SIGINT), 0);
    EXPECT_EQ(run.Wait(60000), 130) << run.errors();
    EXPECT_NE(run.errors().find("interrupted; every worker has ended"), std::string::npos)
        << run.errors();
    for (const uint32_t worker : workers)
        EXPECT_FALSE(IsWorker(worker)) << "worker " << worker << " outlived its parent";
}

// A worker that stops (here, stopped by a signal) without ending is taken for hung once it
// has been silent for the limit, ended, and its position solved in a new worker.
TEST(CliSolveJobs, AHungWorkerIsEndedAndItsPositionSolvedAgain) {
    ChildProcess run({"solve", SlowSuite(2), "--jobs", "2", "--worker-silence", "2"});
    const std::vector<uint32_t> workers = BusyWorkers(run, 2);
    ASSERT_EQ(workers.size(), 2u);
    ASSERT_EQ(kill(static_cast<pid_t>(workers[0]), SIGSTOP), 0);
    EXPECT_EQ(run.Wait(300000), 5) << run.output() << run.errors();
    EXPECT_NE(Unwrapped(run.output())
                  .find(" the worker stopped answering (silent for 2 s); solved "
                        "again in a new worker\n"),
              std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("2 positions, 2 agree, 0 differ;"), std::string::npos)
        << run.output();
    EXPECT_FALSE(IsWorker(workers[0]));
}

#endif

}  // namespace
}  // namespace orvane::cli::testing
