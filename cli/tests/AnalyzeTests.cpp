#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/tests/ChildProcess.h"
#include "cli/tests/PlainRules.h"
#include "cli/tests/ProgramOutput.h"
#include "cli/tests/TestInputs.h"

namespace orvane::cli::testing {
namespace {

const std::string INITIAL = "---------------------------OX------XO--------------------------- X";
// White to move has no legal move, Black has several (11 empty squares).
const std::string WHITE_MUST_PASS =
    "--OOOXXX---O--O-XOOOOOOOXXOOOOOOXOXOOOOO-OXOOOOOOOXXOOOO-XXXXX-O O";
// White's only legal move is g7; Black then has several (13 empty squares).
const std::string WHITE_HAS_ONE_MOVE =
    "-------OXOOOO-OOXXOOOOO-XOXXOOOOXOOXOOO-XOXXXXO-XXOXXX-OXXXXXXX- O";
// 26 empty squares: a midgame of a few plies is quick, the exact solve takes minutes.
const std::string MIDGAME_26 = "O--------O-OOO---OOOOXO--OXXOOXOO-XXO-OOOXXOXX-OXXXXX----O--X--- X";

// A forced pass or a single legal move leaves nothing to think about in that position: the
// position after it is searched and its score turned to the view of the side to move, so it
// is the position's exact value where the level solves.
TEST(CliAnalyzeForced, ScoresThePositionAfterAForcedMove) {
    struct Case {
        std::string position;
        std::string move;
        std::string noteStart;
    };
    const std::vector<Case> cases = {
        {WHITE_MUST_PASS, "pass", "White has no legal move and must pass"},
        {WHITE_HAS_ONE_MOVE, "g7", "g7 is the only legal move"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunProgram({"analyze", c.position, "--level", "1020", "--json"});
        ASSERT_EQ(run.status, 0) << c.position << ": " << run.errors;
        EXPECT_EQ(JsonField(run.output, "move"), c.move) << run.output;
        EXPECT_EQ(JsonField(run.output, "scale"), "exact discs") << run.output;
        EXPECT_EQ(JsonField(run.output, "score"),
                  std::to_string(PlainSolve(PlainBoardOf(c.position), PlainSideOf(c.position))))
            << run.output;
        EXPECT_EQ(JsonField(run.output, "for"), "White") << run.output;
        EXPECT_EQ(JsonField(run.output, "note").rfind(c.noteStart, 0), 0u) << run.output;
    }
}

TEST(CliAnalyzeLevels, RefusesALevelThatSearchesNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{INITIAL, "--level", "5"},
         "level 5 searches nothing at 60 empty squares: it has no midgame depth and no endgame "
         "solve reaches more than 59; level 105 would search it"},
        {{INITIAL, "--level", "5", "--time", "1"}, "level 5 searches nothing"},
        {{INITIAL, "--level", "0"}, "level 100 would search it"},
        {{WHITE_MUST_PASS, "--level", "5"}, "at 11 empty squares (after the forced pass)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"analyze"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult run = RunProgram(arguments);
        EXPECT_EQ(run.status, 2) << c.message << ": " << run.output;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
}

// A midgame depth that reaches the end asks for the whole game: the position is solved
// exactly (its value is the plain negamax's), and the note says so; far from the end the
// deepest affordable midgame runs instead.
TEST(CliAnalyzeLevels, ADepthThatReachesTheEndSolves) {
    struct Case {
        std::string position;
        std::string level;
        std::string note;
        std::string phaseStart;
    };
    const std::vector<Case> cases = {
        {WHITE_HAS_ONE_MOVE, "1300",
         "level 1300 asks for a midgame of 13 plies with 12 empty squares, which reaches the "
         "end: the position is solved exactly instead (level 814)",
         "EXT"},
        {WHITE_MUST_PASS, "1105", "which reaches the end: the position is solved exactly", "EXT"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunProgram({"analyze", c.position, "--level", c.level, "--json"});
        ASSERT_EQ(run.status, 0) << c.level << ": " << run.errors;
        EXPECT_NE(JsonField(run.output, "note").find(c.note), std::string::npos) << run.output;
        EXPECT_EQ(JsonField(run.output, "phase").rfind(c.phaseStart, 0), 0u) << run.output;
        EXPECT_EQ(JsonField(run.output, "scale"), "exact discs") << run.output;
        EXPECT_EQ(JsonField(run.output, "score"),
                  std::to_string(PlainSolve(PlainBoardOf(c.position), PlainSideOf(c.position))))
            << run.output;
    }
    // 60 empty squares: no solve; a think of the deepest affordable midgame, stopped here
    // by the time.
    const RunResult far =
        RunProgram({"analyze", INITIAL, "--level", "6099", "--time", "0.3", "--json"});
    ASSERT_EQ(far.status, 0) << far.errors;
    EXPECT_NE(JsonField(far.output, "note")
                  .find("an exact solve of more than 26 empty squares "
                        "would take hours, so level 1499 is used"),
              std::string::npos)
        << far.output;
    EXPECT_EQ(JsonField(far.output, "level"), "1499") << far.output;
}

// --time alone: the host deepens, so the whole time is used where the position is not
// solved within it.
TEST(CliAnalyzeTime, DeepensUntilTheTimeIsSpent) {
    const RunResult run = RunProgram({"analyze", INITIAL, "--time", "1", "--json"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_GE(std::stoi(JsonField(run.output, "milliseconds")), 1000) << run.output;
    EXPECT_EQ(JsonField(run.output, "stopped"), "true") << run.output;
    EXPECT_NE(JsonField(run.output, "note").find("until the time was up"), std::string::npos);
    // The level shown is the one whose complete think gives the result: the depth of the
    // last complete iteration of the deep think.
    const std::string phase = JsonField(run.output, "phase");
    ASSERT_TRUE(phase.rfind("STD PS-", 0) == 0 || phase.rfind("STD LV-", 0) == 0) << run.output;
    const int32_t level = std::stoi(JsonField(run.output, "level"));
    EXPECT_EQ(phase.substr(7), std::to_string(level / 100)) << run.output;
    EXPECT_EQ(level % 100, 0) << run.output;
}

// Near the end the time goes to one think that runs a short midgame and then solves
// exactly: 18 empty squares are solved within 3 s in a release build (1.4 s on the
// development machine). A slower build may run out of time in the solve; it then shows the
// midgame's result.
TEST(CliAnalyzeTime, SolvesEighteenEmptySquaresInOneThink) {
    const std::string position =
        "-OOOO-X---OOOX-O--OOXOXO--OXOXXO-XOOXOXO-OOOOXXO-OOXXXX---OOOO-- X";
    const RunResult run = RunProgram({"analyze", position, "--time", "3", "--json"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(JsonField(run.output, "note").find("1 think at level 1020"), std::string::npos)
        << run.output;
    if (JsonField(run.output, "stopped") == "false") {
        EXPECT_EQ(JsonField(run.output, "scale"), "exact discs") << run.output;
        EXPECT_EQ(JsonField(run.output, "score"), "12") << run.output;
    } else {
        EXPECT_EQ(JsonField(run.output, "scale"), "evaluation units") << run.output;
    }
}

TEST(CliAnalyzeTime, StopsOnceThePositionIsSolved) {
    const std::string line = FirstSuiteLine();
    const std::string position = line.substr(0, 66);
    const RunResult run = RunProgram({"analyze", position, "--time", "120", "--json"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(JsonField(run.output, "stopped"), "false") << run.output;
    EXPECT_EQ(JsonField(run.output, "scale"), "exact discs") << run.output;
    EXPECT_EQ(JsonField(run.output, "score"),
              std::to_string(PlainSolve(PlainBoardOf(position), PlainSideOf(position))));
    EXPECT_NE(JsonField(run.output, "note").find("until the position was solved"),
              std::string::npos)
        << run.output;
}

// A think stopped half-way through a phase holds the previous phase's result: the label
// and scale shown are that phase's, so a complete think to that depth finds the same score.
TEST(CliAnalyzeTime, AStoppedThinkShowsTheLabelOfItsResult) {
    struct Case {
        std::string position;
        std::string level;
        std::string seconds;
    };
    const std::vector<Case> cases = {
        {INITIAL, "3000", "0.4"},    // stopped in a midgame iteration
        {MIDGAME_26, "830", "0.5"},  // stopped in the exact solve after 8 plies
    };
    for (const Case& c : cases) {
        const RunResult stopped =
            RunProgram({"analyze", c.position, "--level", c.level, "--time", c.seconds, "--json"});
        ASSERT_EQ(stopped.status, 0) << stopped.errors;
        ASSERT_EQ(JsonField(stopped.output, "stopped"), "true") << stopped.output;
        const std::string phase = JsonField(stopped.output, "phase");
        ASSERT_TRUE(phase.rfind("STD PS-", 0) == 0 || phase.rfind("STD LV-", 0) == 0)
            << stopped.output;
        EXPECT_EQ(JsonField(stopped.output, "scale"), "evaluation units");
        const std::string depth = phase.substr(7);
        const RunResult complete =
            RunProgram({"analyze", c.position, "--level", depth + "00", "--json"});
        ASSERT_EQ(complete.status, 0) << complete.errors;
        EXPECT_EQ(JsonField(complete.output, "phase"), "STD LV-" + depth) << complete.output;
        EXPECT_EQ(JsonField(complete.output, "score"), JsonField(stopped.output, "score"))
            << stopped.output << complete.output;
    }
}

// A think stopped before its first result has computed no move: none is shown, not the
// unscored move the think was to search first. Each solve here takes minutes.
TEST(CliAnalyzeTime, AThinkStoppedBeforeItsFirstResultShowsNoMove) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> inOutput;
    };
    const std::vector<Case> cases = {
        {{MIDGAME_26, "--level", "30", "--time", "0.2", "--json"},
         {"{\"move\":null,\"score\":null,\"scale\":\"none\",", "\"phase\":\"\",",
          "\"stopped\":true"}},
        {{MIDGAME_26, "--level", "26", "--time", "0.2"},
         {"best move: none\nscore: none\nlevel: 26\n",
          "stopped: the time was up before the first complete result\n"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"analyze"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult run = RunProgram(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        // The result after the status lines (on standard output without --json).
        const std::string result = run.output.substr(
            std::min(run.output.find("best move:"), run.output.find("{\"move\"")));
        for (const std::string& text : c.inOutput)
            EXPECT_NE(result.find(text), std::string::npos) << text << " in: " << result;
    }
}

TEST(CliAnalyzeInput, TakesSuiteLinesAndMoveSequences) {
    const std::string suiteLine = FirstSuiteLine();
    const RunResult fromLine = RunProgram({"analyze", suiteLine, "--level", "1020", "--json"});
    ASSERT_EQ(fromLine.status, 0) << fromLine.errors;
    const std::string position = suiteLine.substr(0, 66);
    const std::string value =
        std::to_string(PlainSolve(PlainBoardOf(position), PlainSideOf(position)));
    EXPECT_EQ(JsonField(fromLine.output, "published"), value) << fromLine.output;
    EXPECT_EQ(JsonField(fromLine.output, "score"), value) << fromLine.output;

    // After f5 d6 c3 White is to move; the move found is legal there by plain rules.
    PlainBoard board = PlainInitialBoard();
    ASSERT_TRUE(PlainPlay(board, 1, PlainSquare("f5")));
    ASSERT_TRUE(PlainPlay(board, -1, PlainSquare("d6")));
    ASSERT_TRUE(PlainPlay(board, 1, PlainSquare("c3")));
    for (const std::vector<std::string>& moves :
         std::vector<std::vector<std::string>>{{"f5d6c3"}, {"F5", "d6", "C3"}}) {
        std::vector<std::string> arguments = {"analyze"};
        arguments.insert(arguments.end(), moves.begin(), moves.end());
        arguments.insert(arguments.end(), {"--level", "300", "--json"});
        const RunResult run = RunProgram(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(JsonField(run.output, "for"), "White") << run.output;
        const std::string move = JsonField(run.output, "move");
        ASSERT_EQ(move.size(), 2u) << run.output;
        EXPECT_FALSE(PlainFlips(board, -1, PlainSquare(move)).empty()) << move;
    }

    struct Bad {
        std::string text;
        std::string message;
    };
    const std::vector<Bad> bad = {
        {"f5f5", "move 2 (f5) is not a legal move for White"},
        {"f5 z9", "move 2 ('z9' at character 4) is not a square a1..h8 or a pass"},
        {"f5 pa", "move 2 (pa) is a pass, but White has a legal move"},
        {INITIAL + "; D3:+2; Q9:+1;", "field 2 ('Q9:+1')"},
        {"% a comment", "'% a comment' is a comment or blank, not a position"},
    };
    for (const Bad& c : bad) {
        const RunResult run = RunProgram({"analyze", c.text});
        EXPECT_EQ(run.status, 2) << c.text;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.text << ": " << run.errors;
    }
}

// Scores name the side whose view they are from, and a wipe-out says what it is.
TEST(CliAnalyzeText, ScoresSayWhoseViewTheyAre) {
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    const std::string wipedOut = std::string(40, 'X') + std::string(24, '-') + " O";
    const std::vector<Case> cases = {
        {{wipedOut},
         "note: the game is over: Black wins 64-0 (40-0 on the board, the 24 empty squares "
         "to the winner; the engine's measure: 64 + 24 empty squares = 88, a wipe-out)"},
        {{wipedOut},
         "score: -88 discs for White, the side to move: a wipe-out, 64 + 24 empty squares "
         "(exact discs, raw -88)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"analyze"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult run = RunProgram(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.output.find("\n" + c.line), std::string::npos) << run.output;
    }
    const RunResult run = RunProgram({"analyze", "f5d6c3", "--level", "300"});
    EXPECT_NE(LineStarting(run.output, "score: ").find(" units for White, the side to move"),
              std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace orvane::cli::testing
