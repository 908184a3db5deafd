/*
 * Runs the command-line program as a child process and checks its exit status, output and error
 * text. Where a result can be worked out independently, the tests do so with the plain rules:
 * games are replayed move by move on a PlainBoard, and an endgame score is solved again by
 * PlainSolve. Paths such as data/suites/quick.obf are relative, so the child must start in a
 * directory that holds them. Bad-input cases are tables of arguments, each with the status and a
 * part of the message expected.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/tests/ChildProcess.h"
#include "cli/tests/PlainRules.h"
#include "cli/tests/ProgramOutput.h"

namespace orvane::cli::testing {
namespace {

// 64 squares row by row from a1 to h8, a space, then the side to move: 66 characters in all.
const std::string INITIAL = "---------------------------OX------XO--------------------------- X";

TEST(CliPerft, CountsThroughTheModule) {
    const RunResult run = RunProgram({"perft", "8"});
    ASSERT_EQ(run.status, 0) << run.errors;
    // Leaf counts for depths 1 to 8, so depth d is at index d - 1.
    const std::vector<uint64_t> expected = {4, 12, 56, 244, 1396, 8200, 55092, 390216};
    std::istringstream lines(run.output);
    for (size_t depth = 1; depth <= expected.size(); ++depth) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        const std::vector<std::string> words = Words(line);
        // The two checks below index words 1 and 2, so a shorter line must end the test here. For
        // depth 3 they expect "3:" and "56"; the first word is not compared.
        ASSERT_GE(words.size(), 3u) << line;
        EXPECT_EQ(words[1], std::to_string(depth) + ":") << line;
        EXPECT_EQ(words[2], std::to_string(expected[depth - 1])) << line;
    }
}

// Self-play through the module: each game is replayed with plain rules, so every move must
// be legal, every pass forced, and the game must end where the program says.
TEST(CliPlay, SelfPlayGamesAreLegalAtSeveralLevels) {
    for (const int32_t level : {0, 100, 304, 608, 810}) {
        const RunResult run =
            RunProgram({"play", "--self", "--level", std::to_string(level)}, "", 120000);
        ASSERT_EQ(run.status, 0) << "level " << level << ": " << run.errors;
        const std::vector<std::string> moves = Words(LineStarting(run.output, "Moves: "));
        ASSERT_FALSE(moves.empty()) << run.output;
        PlainBoard board = PlainInitialBoard();
        // 1 is Black and -1 is White, in the board's cells as well as here.
        int32_t side = 1;
        for (const std::string& move : moves) {
            ASSERT_EQ(move.size(), 2u);
            // One case on screen, whoever plays.
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(move[0])) != 0) << move;
            if (move == "pa") {
                EXPECT_TRUE(PlainMoves(board, side).empty()) << "level " << level;
            } else {
                // PlainPlay also updates the board, so an illegal move ends the test: the moves
                // after it would be judged on a wrong position.
                ASSERT_TRUE(PlainPlay(board, side, PlainSquare(move)))
                    << "level " << level << ": " << move << " at " << PlainText(board, side);
            }
            // A pass takes a turn as well, so the side changes after every word of the list.
            side = -side;
        }
        // The game is over only when neither side can move; one side without moves would merely
        // have to pass.
        EXPECT_TRUE(PlainMoves(board, side).empty() && PlainMoves(board, -side).empty())
            << "level " << level << ": the game did not end";
        const int32_t score = PlainFinalScore(board, 1);
        // to_string writes the minus sign but no plus, so only a positive score needs one added; a
        // draw reads "0 for Black".
        std::string expected = score > 0 ? "+" : "";
        expected += std::to_string(score) + " for Black";
        // The remark is expected only for a decided game that ends with empty squares (cells of
        // 0). A full board or a draw has none.
        if (score != 0 && std::count(board.begin(), board.end(), 0) > 0)
            expected += " (the engine's measure)";
        EXPECT_EQ(LineStarting(run.output, "Final score: "), expected);
    }
}

TEST(CliPlay, PersonAgainstEngineWithUndoAndBadInput) {
    // Black (the person) plays f5, tries nonsense and an illegal square, takes f5 back,
    // plays d3 and quits.
    const RunResult run = RunProgram({"play", "--level", "100"}, "f5\nz9\na1\nundo\nd3\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("'z9' is not a move"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("a1 is not a legal move for Black"), std::string::npos);
    // The list shows only what is left after the undo: f5 and the reply to it must both be gone,
    // so d3 comes first.
    const std::string moves = LineStarting(run.output, "Game abandoned. Moves: ");
    ASSERT_EQ(moves.substr(0, 2), "d3") << run.output;
    EXPECT_EQ(Words(moves).size(), 2u) << moves;  // d3 and the engine's reply
}

TEST(CliPlay, PassesAreAnnouncedAndPlayed) {
    // White to move has none, Black has one: White passes, Black plays, and the game ends.
    const std::string position =
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXO-- O";
    const RunResult run = RunProgram({"play", "--self", "--from", position, "--level", "100"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("White has no legal move and passes."), std::string::npos)
        << run.output;
    // G8 turns f8, the last white disc, which leaves 63 black discs and h8 empty.
    EXPECT_EQ(LineStarting(run.output, "Moves: "), "pa g8");
    // A wipe-out with one square empty: 64 + 1.
    EXPECT_EQ(LineStarting(run.output, "Final score: "), "+65 for Black (the engine's measure)");
}

TEST(CliSolve, ShippedSuiteMatchesEveryValue) {
    const RunResult run = RunProgram({"solve", "data/suites/quick.obf"});
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    // The leading space matters: without it "10 differ;" would match too.
    EXPECT_NE(run.output.find(" 0 differ;"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("DIFFERS"), std::string::npos) << run.output;
    // The same suite again with --wld, where only the exit status is checked.
    const RunResult wld = RunProgram({"solve", "data/suites/quick.obf", "--wld"});
    EXPECT_EQ(wld.status, 0) << wld.output << wld.errors;
}

TEST(CliSolve, WrongValuesFailTheRun) {
    // The two position lines are the same but for the published score, 65 and 60, so exactly one
    // of them can agree.
    const std::string path = ::testing::TempDir() + "wrong.obf";
    {
        std::ofstream file(path);
        file << "% one right, one wrong\n"
             << "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXO-- X; G8:+65;\n"
             << "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXO-- X; G8:+60;\n";
    }
    const RunResult run = RunProgram({"solve", path});
    // Status 1 means that the suite was read and solved but a value differs; unreadable or
    // malformed input gives 2, as the CliBadInput cases show.
    EXPECT_EQ(run.status, 1) << run.output << run.errors;
    EXPECT_NE(run.output.find("1 agree, 1 differ"), std::string::npos) << run.output;
}

TEST(CliAnalyze, ReportsTheExactScoreNearTheEnd) {
    // The first position of the shipped suite, solved exactly at a level that reaches it.
    std::ifstream suite("data/suites/quick.obf");
    std::string line;
    // The condition does all the work: it skips comment lines and leaves the first other line in
    // `line`.
    while (std::getline(suite, line) && line[0] == '%') {
    }
    // The 64 squares, the space and the side letter at index 65; the published moves and scores
    // after them are cut off.
    const std::string position = line.substr(0, 66);
    PlainBoard board{};
    for (int32_t i = 0; i < 64; ++i)
        board[i] = line[i] == 'X' ? 1 : line[i] == 'O' ? -1 : 0;
    const int32_t side = line[65] == 'X' ? 1 : -1;
    const RunResult run = RunProgram({"analyze", position, "--level", "1020", "--json"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(JsonField(run.output, "scale"), "exact discs") << run.output;
    // The expected score is worked out here by PlainSolve, not taken from the suite's line, so the
    // check does not rest on the file's own value.
    EXPECT_EQ(JsonField(run.output, "score"), std::to_string(PlainSolve(board, side)));
    EXPECT_EQ(JsonField(run.output, "stopped"), "false");
}

TEST(CliAnalyze, TimeLimitStopsTheThink) {
    const auto start = std::chrono::steady_clock::now();
    // Depth 30 would take far longer than anyone waits.
    const RunResult run =
        RunProgram({"analyze", INITIAL, "--level", "3000", "--time", "0.4", "--json"});
    // Wall time around the whole child process, its start included; "milliseconds" below is the
    // program's own count.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(JsonField(run.output, "stopped"), "true") << run.output;
    const std::string move = JsonField(run.output, "move");
    // Black's four legal first moves. A stopped think must still give one of them.
    EXPECT_TRUE(move == "d3" || move == "c4" || move == "f5" || move == "e6") << move;
    const int32_t ms = std::stoi(JsonField(run.output, "milliseconds"));
    // The limit of 0.4 s is 400 ms; a smaller count would mean that the think ended early for some
    // other reason.
    EXPECT_GE(ms, 400);
    // Loose: the stop is asked for at 0.4 s, and a loaded machine, sanitizers or Wine
    // delay it and the program's start; an unstopped depth-30 think would take hours.
    EXPECT_LT(ms, 5000);
    EXPECT_LT(seconds, 30.0);
}

TEST(CliBadInput, OneLineMessageAndNonZeroExit) {
    const std::string suitePath = ::testing::TempDir() + "bad.obf";
    {
        std::ofstream file(suitePath);
        file << "% fine so far\n" << INITIAL << "; D3:+2;\n" << INITIAL << "; D3:+2; Q9:+1;\n";
    }
    const std::string illegalPath = ::testing::TempDir() + "illegal.obf";
    {
        std::ofstream file(illegalPath);
        // A1 is a well-formed square but no legal first move, so this file passes the syntax check
        // and fails on the rules.
        file << INITIAL << "; A1:+2;\n";
    }
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Status 2 stands for bad arguments or files, 3 for an engine module that cannot be loaded.
    // The first 63 squares of INITIAL with " X" after them make a position one square short.
    const std::vector<Case> cases = {
        {{}, 2, "usage: orvane"},
        {{"fly"}, 2, "unknown command 'fly'"},
        {{"analyze"}, 2, "orvane analyze: no POSITION given"},
        {{"analyze", INITIAL.substr(0, 63) + " X"}, 2, "position has 63 squares"},
        {{"analyze", INITIAL, "--level", "x"}, 2, "--level: 'x' is not a whole number"},
        {{"analyze", INITIAL, "--time", "-1"}, 2, "--time: '-1' is not a number of seconds"},
        {{"analyze", INITIAL, "--depth", "3"}, 2, "unknown option --depth"},
        {{"play", "--colour", "green"}, 2, "--colour: 'green' is not black or white"},
        {{"play", "--from", "XO X"}, 2, "--from: position has 2 squares"},
        {{"play", "--self", "--colour", "black"}, 2, "exclude each other"},
        {{"solve"}, 2, "give exactly one FILE"},
        {{"solve", "/nonexistent/suite.obf"}, 2, "/nonexistent/suite.obf: cannot open"},
        {{"solve", suitePath}, 2, suitePath + ":3: field 2 ('Q9:+1')"},
        {{"solve", illegalPath}, 2, illegalPath + ":1: move A1 is not legal"},
        {{"perft"}, 2, "no DEPTH given"},
        {{"perft", "99"}, 2, "DEPTH '99' is not a whole number from 0 to 20"},
        {{"perft", "3", "--module", "/nonexistent/orvane3.ai"}, 3, "cannot load the engine module"},
        {{"perft", "3", "--module", "data/suites/quick.obf"},
         3,
         "cannot load the engine module data/suites/quick.obf: "},
        {{"nboard", "extra"}, 2, "unexpected argument 'extra'"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunProgram(c.arguments);
        // Only for failure messages, to tell which row of the table went wrong.
        std::string joined;
        for (const std::string& argument : c.arguments)
            joined += argument + " ";
        EXPECT_EQ(run.status, c.status) << joined << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << joined << ": " << run.errors;
        // The run without arguments is exempt, as are the module failures with status 3.
        if (c.status == 2 && !c.arguments.empty()) {
            // One line, naming what is wrong.
            EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        }
    }
}

// A bad value of any size is named by a short excerpt of it, on one short line. (20,000
// characters fit in a Windows command line.)
TEST(CliBadInput, HugeValuesAreQuotedByAnExcerpt) {
    const std::string huge(20000, '7');
    // The first 40 digits and three dots between quotes: 45 characters in place of 20,000.
    const std::string excerpt = "'" + huge.substr(0, 40) + "...'";
    const std::vector<std::vector<std::string>> cases = {
        {"analyze", INITIAL, "--level", huge},
        {"analyze", INITIAL, "--time", huge},
        {"solve", "data/suites/quick.obf", "--time", huge},
        {"play", "--level", huge},
        {"nboard", huge},
        {"perft", huge},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const RunResult run = RunProgram(arguments, "");
        // The last argument is the huge value, so the one before it is printed: the option, or the
        // command itself when there are only two, as in "perft".
        EXPECT_EQ(run.status, 2) << arguments[0] << " " << arguments[arguments.size() - 2];
        EXPECT_NE(run.errors.find(excerpt), std::string::npos) << run.errors.substr(0, 200);
        // The bound covers the whole message, so the value cannot also appear in full elsewhere in
        // it.
        EXPECT_LT(run.errors.size(), 200u) << run.errors.substr(0, 200);
    }
}

}  // namespace
}  // namespace orvane::cli::testing
