#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/tests/ChildProcess.h"
#include "cli/tests/ProgramOutput.h"
#include "cli/tests/TestInputs.h"
#include "testsupport/SourceTree.h"

#if defined(__linux__)
#include <dirent.h>
#include <signal.h>
#include <unistd.h>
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

// A slower position first, so that the quick ones after it finish before it.
std::string MixedSuite() {
    std::vector<std::string> lines = {SuiteLines("extended.obf")[3]};
    for (const std::string& line : SuiteLines("quick.obf"))
        lines.push_back(line);
    return WriteFile("batch-mixed.obf", Joined(lines));
}

// The summary line without its nodes and time.
std::string SummaryCounts(const std::string& output) {
    const std::string line = "9 positions" + LineStarting(output, "9 positions");
    return line.substr(0, line.find(';'));
}

TEST(CliSolveJobs, LinesInFileOrderWithTheValuesOfOneJob) {
    const std::string path = MixedSuite();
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
    const std::string path = MixedSuite();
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
    const std::string path = MixedSuite();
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

#if defined(__linux__)

// The processes whose parent is `parent`, from the system's process listing.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return children;
    while (const dirent* entry = readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string text;
        std::getline(stat, text);
        // "pid (command) state ppid ...": the command may hold spaces; the figures follow
        // its last parenthesis.
        const size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) children.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    closedir(proc);
    return children;
}

// Whether `pid` is still a worker of this program (a process number may be used again,
// but not for this program's worker).
bool IsWorker(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::string cmdline((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return cmdline.find(std::string("\0solve-worker\0", 14)) != std::string::npos;
}

// Waits until the run has `count` workers, and a moment more for them to take their jobs.
std::vector<pid_t> BusyWorkers(const ChildProcess& run, size_t count) {
    const int64_t deadline = NowMs() + 60000;
    std::vector<pid_t> workers;
    while (NowMs() < deadline) {
        workers = ChildrenOf(static_cast<pid_t>(run.Id()));
        if (workers.size() >= count) break;
        usleep(10000);
    }
    usleep(300000);
    return workers;
}

// Two slow positions, each held by a worker for a second or more.
std::string SlowSuite(int count) {
    const std::string slow = SuiteLines("extended.obf")[4];
    return WriteFile("batch-slow-" + std::to_string(count) + ".obf",
                     Joined(std::vector<std::string>(static_cast<size_t>(count), slow)));
}

TEST(CliSolveJobs, AKilledWorkersPositionIsSolvedAgainAndTheStatusSaysSo) {
    ChildProcess run({"solve", SlowSuite(2), "--jobs", "2"});
    const std::vector<pid_t> workers = BusyWorkers(run, 2);
    ASSERT_EQ(workers.size(), 2u);
    ASSERT_EQ(kill(workers[0], SIGKILL), 0);
    const int status = run.Wait(300000);
    EXPECT_EQ(status, 5) << run.output() << run.errors();
    EXPECT_NE(run.output().find("     the worker ended: signal 9; solved again in a new worker\n"),
              std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("2 positions, 2 agree, 0 differ;"), std::string::npos)
        << run.output();
    EXPECT_NE(run.output().find("1 positions were taken from workers that ended"),
              std::string::npos)
        << run.output();
}

TEST(CliSolveJobs, AnInterruptEndsEveryWorker) {
    ChildProcess run({"solve", SlowSuite(3), "--jobs", "3"});
    const std::vector<pid_t> workers = BusyWorkers(run, 3);
    ASSERT_EQ(workers.size(), 3u);
    for (const pid_t worker : workers)
        EXPECT_TRUE(IsWorker(worker));
    ASSERT_EQ(kill(static_cast<pid_t>(run.Id()), SIGINT), 0);
    EXPECT_EQ(run.Wait(60000), 130) << run.errors();
    EXPECT_NE(run.errors().find("interrupted; every worker has ended"), std::string::npos)
        << run.errors();
    for (const pid_t worker : workers)
        EXPECT_FALSE(IsWorker(worker)) << "worker " << worker << " outlived its parent";
}

#endif

}  // namespace
}  // namespace orvane::cli::testing
