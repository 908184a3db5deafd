#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/formats/Text.h"
#include "cli/tests/ChildProcess.h"
#include "cli/tests/ProgramOutput.h"
#include "cli/tests/TestInputs.h"

namespace orvane::cli::testing {
namespace {

const std::string INITIAL = "---------------------------OX------XO--------------------------- X";

struct ShellRun {
    int status;
    std::string errors;
};

// The program run by the shell, as a user types it: `input` piped in, standard output sent
// where `redirection` says, standard error kept; `before` is run by the shell first.
ShellRun RunInShell(const std::string& input, const std::string& arguments,
                    const std::string& redirection, const std::string& before = "") {
    const std::string errors = UniqueScratchPath("shell-errors.txt");
    const std::string command = before + "printf '" + input + "' | '" + ProgramPath() + "' " +
                                arguments + " " + redirection + " 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    std::ifstream file(errors);
    std::ostringstream text;
    text << file.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// Output that cannot be written (a full device, a closed standard output) is a failure of
// every command: one line on standard error and exit status 4, never a silent 0.
TEST(CliOutputFailure, EveryCommandReportsIt) {
    struct Case {
        std::string input;
        std::string arguments;
    };
    const std::vector<Case> commands = {
        {"", "solve data/suites/quick.obf"},
        {"", "solve data/suites/quick.obf --wld"},
        {"", "analyze '" + INITIAL + "' --json --level 300"},
        {"", "analyze '" + INITIAL + "' --level 300"},
        {"", "perft 6"},
        {"nboard 2\\nping 1\\n", "nboard"},
        {"", "play --self --level 100"},
        {"", "help"},
    };
    for (const std::string redirection : {">/dev/full", ">&-"}) {
        for (const Case& c : commands) {
            const ShellRun run = RunInShell(c.input, c.arguments, redirection);
            const std::string what = c.arguments + " " + redirection;
            EXPECT_EQ(run.status, 4) << what << ": " << run.errors;
            EXPECT_NE(run.errors.find("cannot write the output"), std::string::npos)
                << what << ": " << run.errors;
            // Beside the status lines of a think (analyze --json shows them there).
            std::istringstream lines(run.errors);
            int32_t messages = 0;
            for (std::string line; std::getline(lines, line);)
                messages += line.rfind("orvane ", 0) == 0 ? 1 : 0;
            EXPECT_EQ(messages, 1) << what << ": " << run.errors;
        }
    }
}

// A text file within its bounds (16 MiB) costs the program a line at a time, not a copy of
// every line: a file of 16 million blank lines, or of a million openings, is read under
// 256 MiB of address space, where a list of its lines would not fit (and the program
// would end with bad_alloc).
TEST(CliTextFiles, AFileWithinItsBoundsIsReadInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
    const std::string blank = WriteFile("blank-lines.txt", std::string(16000000, '\n'));
    std::string manyOpenings;
    for (int32_t line = 0; line < 1000000; ++line)
        manyOpenings += line % 2 == 0 ? "f5\n" : "d3\n";
    const std::string openings = WriteFile("many-openings.txt", manyOpenings);
    struct Case {
        std::string arguments;
        int status;
        std::string message;  // on standard error
    };
    const std::vector<Case> cases = {
        {"play --self --games 2 --level 1 --openings '" + blank + "'", 2,
         "no openings in the file"},
        {"solve '" + blank + "'", 2, "no positions in the file"},
        {"play --from '" + blank + "'", 2, "is not a position"},
        {"play --self --games 2 --level 1 --openings '" + openings + "'", 0, ""},
    };
    for (const Case& c : cases) {
        const ShellRun run = RunInShell("", c.arguments, ">/dev/null", "ulimit -v 262144; ");
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos)
            << c.arguments << ": " << run.errors;
    }
}

// What a solve of `copies` of a 26-empty position (far more than the time given) writes on a
// terminal with `options`; each position runs out of time: exit status 1.
std::string SolveScreen(const std::string& name, int copies, const std::string& options) {
    const std::string suite = ::testing::TempDir() + name + ".obf";
    {
        std::ofstream file(suite);
        for (int i = 0; i < copies; ++i)
            file << "O--------O-OOO---OOOOXO--OXXOOXOO-XXO-OOOXXOXX-OXXXXX----O--X--- X;\n";
    }
    const std::string transcript = ::testing::TempDir() + name + "-terminal.txt";
    const std::string command = "TERM=xterm script -qec \"'" + ProgramPath() + "' solve '" + suite +
                                "' " + options + "\" /dev/null > '" + transcript + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << command;
    std::ifstream file(transcript);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The progress line `shown` is on the screen and wiped before the position's own line.
void ExpectProgressWipedBeforeTheRow(const std::string& screen, const std::string& shown) {
    const size_t progress = screen.find(shown);
    ASSERT_NE(progress, std::string::npos) << screen;
    const size_t wiped = screen.find("\r\x1b[K", progress);
    const size_t row = screen.find("OUT OF TIME");
    ASSERT_NE(wiped, std::string::npos) << screen;
    EXPECT_LT(wiped, row) << screen;
}

// A long solve on a terminal shows which position it is at, and wipes that line before the
// position's own line is written.
TEST(CliSolveOnATerminal, ShowsProgressWhileAPositionTakesLong) {
    ExpectProgressWipedBeforeTheRow(SolveScreen("progress", 1, "--time 0.7"),
                                    "\rsolving line 1 (1 of 1, 26 empty): ");
}

// With workers, the line tells how many positions are done and which are being solved.
TEST(CliSolveOnATerminal, ShowsTheWorkersPositionsWhileTheyTakeLong) {
    ExpectProgressWipedBeforeTheRow(SolveScreen("progress-jobs", 2, "--time 1 --jobs 2"),
                                    "\rsolved 0 of 2; solving lines 1, 2 (2 workers)");
}

// A series' move lists: on an 80-column terminal broken between moves to its width, so that
// the terminal never breaks one; through a pipe one line a game, for scripts.
TEST(CliPlaySeriesOnATerminal, MoveListsBreakBetweenMoves) {
    const std::string series = "' play --self --games 2 --level 1";
    const std::string screen = UniqueScratchPath("series-terminal.txt");
    const std::string piped = UniqueScratchPath("series-pipe.txt");
    const std::string onTerminal = "TERM=xterm script -qec \"stty cols 80 rows 24; '" +
                                   ProgramPath() + series + "\" /dev/null > '" + screen + "'";
    ASSERT_EQ(std::system(onTerminal.c_str()), 0) << onTerminal;
    const std::string throughPipe = Cat("'", ProgramPath(), series, " | cat > '", piped, "'");
    ASSERT_EQ(std::system(throughPipe.c_str()), 0) << throughPipe;
    // Each game's move list as the lines it takes: "  Moves: ..." and those under it.
    const auto moveLists = [](const std::string& path) {
        std::vector<std::vector<std::string>> lists;
        std::ifstream file(path);
        bool inList = false;
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.starts_with("  Moves: ")) {
                lists.push_back({line.substr(9)});
                inList = true;
            } else if (inList && line.starts_with(std::string(9, ' '))) {
                lists.back().push_back(line.substr(9));
            } else {
                inList = false;
            }
        }
        return lists;
    };
    const auto isMove = [](const std::string& word) {
        return word == "pa" || (word.size() == 2 && word[0] >= 'a' && word[0] <= 'h' &&
                                word[1] >= '1' && word[1] <= '8');
    };
    const std::vector<std::vector<std::string>> shown = moveLists(screen);
    ASSERT_EQ(shown.size(), 2u);
    for (const std::vector<std::string>& list : shown) {
        EXPECT_GE(list.size(), 2u) << list.front();
        for (const std::string& line : list) {
            EXPECT_LE(9 + line.size(), 79u) << line;
            for (const std::string& word : Words(line))
                EXPECT_TRUE(isMove(word)) << word << " in " << line;
        }
    }
    const std::vector<std::vector<std::string>> read = moveLists(piped);
    ASSERT_EQ(read.size(), 2u);
    for (const std::vector<std::string>& list : read) {
        EXPECT_EQ(list.size(), 1u);
        EXPECT_GE(Words(list.front()).size(), 24u) << list.front();
        for (const std::string& word : Words(list.front()))
            EXPECT_TRUE(isMove(word)) << word;
    }
}

}  // namespace
}  // namespace orvane::cli::testing
