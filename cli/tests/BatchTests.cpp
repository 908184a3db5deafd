#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// Whether the words are those of a position's line: its number, then the 64 squares.
bool IsPositionLine(const std::vector<std::string>& words) {
    return words.size() >= 11 && words[0].find_first_not_of("0123456789") == std::string::npos &&
           words[1].size() == 64;
}

// A position's line of solve's output, by its line number: what must not change from run
// to run (the position, the expected and found values, the result). The move among equal
// moves, the nodes and the time may.
std::map<int, std::string> PositionLines(const std::string& output) {
    std::map<int, std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> words = Words(line);
        if (!IsPositionLine(words)) continue;
        const int number = std::stoi(words[0]);
        EXPECT_EQ(lines.count(number), 0u) << "line " << number << " twice:\n" << output;
        std::string kept =
            words[1] + " " + words[2] + " " + words[3] + " " + words[4] + " " + words[5];
        for (size_t i = 10; i < words.size(); ++i)
            kept += " " + words[i];
        lines[number] = kept;
    }
    return lines;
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
    const RunResult one = RunProgram({"solve", path}, "", 300000);
    ASSERT_EQ(one.status, 0) << one.output << one.errors;
    for (const std::string jobs : {"3", "0"}) {
        const RunResult many = RunProgram({"solve", path, "--jobs", jobs}, "", 300000);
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
    const RunResult whole = RunProgram({"solve", path}, "", 300000);
    ASSERT_EQ(whole.status, 0) << whole.errors;
    std::map<int, std::string> joined;
    std::vector<std::string> outputs;
    for (int part = 1; part <= 4; ++part) {
        const std::string shard = std::to_string(part) + "/4";
        const RunResult run =
            RunProgram({"solve", path, "--shard", shard, "--jobs", "2"}, "", 300000);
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
    const std::vector<std::string> summary = Words(LineStarting(run.output, "Series of 5 games: "));
    ASSERT_EQ(summary.size(), 8u) << run.output;
    EXPECT_EQ(std::stoi(summary[2]) + std::stoi(summary[5]) + std::stoi(summary[6]), 5)
        << run.output;
    EXPECT_NE(run.errors.find(" MiB resident each"), std::string::npos) << run.errors;

    std::vector<int> all;
    for (const std::string shard : {"1/2", "2/2"}) {
        arguments = series;
        arguments.insert(arguments.end(), {"--shard", shard, "--jobs", "2"});
        const RunResult part = RunProgram(arguments, "", 300000);
        EXPECT_EQ(part.status, 0) << part.errors;
        const std::vector<int> numbers = GameNumbers(part.output);
        all.insert(all.end(), numbers.begin(), numbers.end());
    }
    EXPECT_EQ(all, (std::vector<int>{1, 3, 5, 2, 4}));

    const RunResult alone = RunProgram({"play", "--jobs", "2"});
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.errors.find("--jobs belongs to a series"), std::string::npos) << alone.errors;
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
    EXPECT_NE(run.output().find("     " + ended + "; solved again in a new worker\n"),
              std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("2 positions, 2 agree, 0 differ;"), std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("1 positions were taken from workers that ended"),
              std::string::npos)
        << run.output();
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

#endif

}  // namespace
}  // namespace orvane::cli::testing
