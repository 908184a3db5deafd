#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "cli/tests/ChildProcess.h"
#include "cli/tests/PlainRules.h"
#include "cli/tests/TestInputs.h"

namespace orvane::cli::testing {
namespace {

const std::string INITIAL = "---------------------------OX------XO--------------------------- X";
// Black to move; every best line ends with one empty square that neither side can fill:
// +5 with the square counted for nobody, +6 when it goes to the winner, as published
// suites count.
const std::string ONE_SQUARE_LEFT_EMPTY =
    "XOOOOOOOXXXXXX--XOXXXXXXXOOXOOOXXOXOOOOXXXOOOO--XOOOO-O--O-OOOOO X";
// 26 empty squares: an exact solve takes minutes.
const std::string MIDGAME_26 = "O--------O-OOO---OOOOXO--OXXOOXOO-XXO-OOOXXOXX-OXXXXX----O--X--- X";
// Black's G8 takes the last white disc with h8 left empty: 64 + 1.
const std::string WIPE_OUT = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXO-- X";

// The fixture is what it says: the engine's rule gives +5.
TEST(CliSolveFixtures, OneSquareLeftEmpty) {
    EXPECT_EQ(PlainSolve(PlainBoardOf(ONE_SQUARE_LEFT_EMPTY), 1), 5);
}

TEST(CliSolveFiles, LinesAndWhatTheyGive) {
    const std::string suiteLine = FirstSuiteLine();
    struct Case {
        std::string name;
        std::string contents;
        std::vector<std::string> options;
        int status;
        std::vector<std::string> inOutput;
        std::string inErrors;
    };
    const std::vector<Case> cases = {
        {"bom.obf", "\xEF\xBB\xBF" + suiteLine + "\n", {}, 0, {"1 agree, 0 differ;"}, ""},
        {"crlf.obf", suiteLine + "\r\n% done\r\n", {}, 0, {"1 agree, 0 differ;"}, ""},
        {"unpublished.obf",
         suiteLine.substr(0, 66) + "\n" + suiteLine + "\n",
         {},
         0,
         {"  solved\n", "2 positions, 1 agree, 0 differ, 1 without a published value;"},
         ""},
        {"by-file-rule.obf",
         ONE_SQUARE_LEFT_EMPTY + "; +6;\n",
         {},
         0,
         {"+6     +5", "ok, file's count\n",
          "the engine's best line ends with 1 empty square: +5 with them counted for\n"
          "     nobody, +6 given to the winner, as the file counts",
          "1 agree, 0 differ;", "1 of the agreements hold when the empty squares go to the winner"},
         ""},
        {"not-by-file-rule.obf",
         ONE_SQUARE_LEFT_EMPTY + "; +8;\n",
         {},
         1,
         {"DIFFERS", "+6 given to the winner, and the file has +8", "0 agree, 1 differ;"},
         ""},
        {"wipe-out.obf",
         WIPE_OUT + "; G8:+65;\n",
         {},
         0,
         {"+65 discs for Black: a wipe-out, 64 + 1 empty square"},
         ""},
        {"out-of-time.obf",
         MIDGAME_26 + ";\n" + suiteLine + "\n",
         {"--time", "0.2"},
         1,
         // The phase reached depends on the machine's speed (the midgame's iterations, or
         // the solve after them); the best move so far comes from the midgame either way.
         {"       -      ?  ", "OUT OF TIME", "out of time in ", "; the best move so far, ",
          "midgame: ", "2 positions, 1 agree, 0 differ, 1 out of time;"},
         ""},
        // The old layout: the position in full, lines of 156 columns.
        {"wide.obf",
         suiteLine + "\n" + ONE_SQUARE_LEFT_EMPTY + "; +6;\n",
         {"--wide"},
         0,
         {"(the position's last letter)", suiteLine.substr(0, 66), "ok, by the file's count\n"},
         ""},
        {"sixty.obf",
         "% the initial position cannot be solved\n" + INITIAL + "; +0;\n",
         {},
         2,
         {},
         ":2: the position has 60 empty squares; the engine solves positions with at most 59"},
        {"long-field.obf",
         suiteLine.substr(0, 66) + "; " + std::string(60000, '7') + ";\n",
         {},
         2,
         {},
         ":1: field 1 ('7777777777777777777777777777777777777777...') is a score outside -127 to "
         "+127"},
        {"long-line.obf",
         "% " + std::string(100000, '-') + "\n" + suiteLine + "\n",
         {},
         2,
         {},
         ":1: the line is longer than 65536 characters"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteFile(c.name, c.contents);
        std::vector<std::string> arguments = {"solve", path};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const RunResult run = RunProgram(arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.output << run.errors;
        // Every line fits an 80-column terminal unless --wide asks for the old layout.
        const bool wide =
            std::find(c.options.begin(), c.options.end(), "--wide") != c.options.end();
        size_t longest = 0;
        for (size_t start = 0; start < run.output.size();) {
            const size_t end = std::min(run.output.find('\n', start), run.output.size());
            longest = std::max(longest, end - start);
            start = end + 1;
        }
        if (wide) {
            EXPECT_GT(longest, 150u) << c.name;
        } else {
            EXPECT_LE(longest, 80u) << c.name << ": " << run.output;
        }
        for (const std::string& text : c.inOutput) {
            EXPECT_NE(run.output.find(text), std::string::npos) << c.name << ": " << run.output;
        }
        if (c.inErrors.empty()) {
            EXPECT_EQ(run.errors, "") << c.name;
        } else {
            EXPECT_NE(run.errors.find(path + c.inErrors), std::string::npos)
                << c.name << ": " << run.errors.substr(0, 300);
            // One short line, whatever the size of the bad input.
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.name;
            EXPECT_LT(run.errors.size(), 300u) << c.name;
        }
    }
}

TEST(CliSolveFiles, ADirectoryIsNoFile) {
    const std::string directory = ::testing::TempDir();
    const RunResult run = RunProgram({"solve", directory});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(": is a directory, not a file"), std::string::npos) << run.errors;
}

// A file that opens but fails as it is read is named with the line it failed on, never a
// crash. Reading the process's own memory from address 0 fails so on Linux.
TEST(CliSolveFiles, AReadErrorIsNamed) {
#if defined(__linux__)
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"/proc/self/mem", "orvane solve: /proc/self/mem:1: cannot read: Input/output error\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunProgram({"solve", c.path});
        EXPECT_EQ(run.status, 2) << c.path << ": " << run.errors;
        EXPECT_EQ(run.errors, c.message) << c.path;
        EXPECT_EQ(run.output, "") << c.path;
    }
#else
    GTEST_SKIP() << "no file here opens and then fails to read";
#endif
}

}  // namespace
}  // namespace orvane::cli::testing
