#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/formats/Ggf.h"
#include "cli/formats/Square.h"
#include "cli/tests/ChildProcess.h"
#include "cli/tests/PlainRules.h"
#include "cli/tests/ProgramOutput.h"
#include "cli/tests/TestInputs.h"
#include "testsupport/SourceTree.h"

namespace orvane::cli::testing {
namespace {

// Black to move with 12 empty squares; Black's c7 leaves White one reply, after which
// Black must pass.
const std::string BEFORE_PASS =
    "O-XOOOOOOXOOOOOOXXXOXOXOXXXOOXXOXXXXXX----XOXXX--X-OOXXX-OOOO--- X";
// Black to move; g8 takes White's last disc with one square left empty.
const std::string BEFORE_WIPE_OUT =
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXO-- X";
const std::string INITIAL = "---------------------------OX------XO--------------------------- X";
// Black to move; g8, the only move, ends the game 35-28 with one square left empty.
const std::string BEFORE_35_28 =
    "OXXOOOXXXXXXXOOOXXXOOXOOOOXOXOOXOOXOOXXOOOXOXOXOXX-XXXOXXOXXXO-O X";

std::vector<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// What follows `prefix` on the last line that starts with it.
std::string LastLineStarting(const std::string& output, const std::string& prefix) {
    std::string found;
    for (const std::string& line : Lines(output)) {
        if (line.rfind(prefix, 0) == 0) found = line.substr(prefix.size());
    }
    return found;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words)
        joined += word + " ";
    return joined;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Replays `moves` ("f5 d6 pa ...") from `board` with plain rules: every move legal, every
// pass forced, every move in lower case whoever plays it. The side to move afterwards.
int32_t Replay(PlainBoard& board, int32_t side, const std::vector<std::string>& moves) {
    for (const std::string& move : moves) {
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(move[0])) != 0) << move;
        if (move == "pa") {
            EXPECT_TRUE(PlainMoves(board, side).empty()) << "a pass with a move at hand";
        } else {
            EXPECT_TRUE(PlainPlay(board, side, PlainSquare(move)))
                << move << " at " << PlainText(board, side);
        }
        side = -side;
    }
    return side;
}

// The forced pass of the person is a move like the others: undo goes back past it and the
// engine's replies to the person's last choice, and redo plays them again.
TEST(CliPlayUndo, WalksBackPastAForcedPass) {
    const RunResult run = RunProgram({"play", "--level", "1018", "--from", BEFORE_PASS},
                                     "c7\nundo\nundo\nredo\nmoves\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> taken = Words(LastLineStarting(run.output, "Taken back: "));
    ASSERT_EQ(taken.size(), 4u) << run.output;
    EXPECT_EQ(taken[0], "c7");
    EXPECT_EQ(taken[2], "pa");
    EXPECT_NE(run.output.find("Nothing to undo: you have made no move in this game."),
              std::string::npos)
        << run.output;
    EXPECT_EQ(Words(LastLineStarting(run.output, "Played again: ")), taken);
    EXPECT_EQ(Words(LastLineStarting(run.output, "Moves: ")), taken);
    // After the undo the board is the start again, with Black to move: the first prompt
    // after "Taken back" is Black's, and no engine thinks in between.
    const size_t back = run.output.find("Taken back: ");
    const size_t next = run.output.find("Black to move", back);
    ASSERT_NE(next, std::string::npos);
    EXPECT_EQ(run.output.substr(back, next - back).find("thinks"), std::string::npos);
    PlainBoard board = PlainBoardOf(BEFORE_PASS);
    Replay(board, 1, taken);
    // The pass changes no disc, so the board is drawn once for it: after the engine's move
    // and the pass, not before the pass as well.
    const size_t reply = run.output.find("Orvane (White) plays ");
    const size_t pass = run.output.find("Black has no legal move and passes.");
    ASSERT_LT(reply, pass);
    EXPECT_EQ(run.output.substr(reply, pass - reply).find("a b c d"), std::string::npos);
}

// A person's session through every command, as typed: what the program answers.
TEST(CliPlaySessions, CommandsAndMessages) {
    const std::string longLine(2000, 'f');
    const std::string longMove = "f5" + std::string(1100, ' ');
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {{"--level", "300"}, "hint\nquit\n", {"Thinking for Black, level 300", "Hint: "}, {}},
        {{"--level", "300"},
         "level 402\nf5\nquit\n",
         {"The engine plays at level 402 from its next move on.", "thinks, level 402"},
         {"thinks, level 300"}},
        {{}, "level x\nlevel\nquit\n", {"level: 'x' is not a level", "level: no level given"}, {}},
        {{}, "undo x\nundo 0\nquit\n", {"undo: 'x' is not a number of moves", "undo: 0 moves"}, {}},
        {{},
         "fly\nf5 d6\nquit\n",
         {"'fly' is not a move (a square a1..h8) or a command (help lists them)",
          "'f5 d6' is not a move or a command"},
         {}},
        {{}, "a1\npa\n", {"a1 is not a legal move for Black", "you cannot pass"}, {}},
        {{},
         "save\nredo\nundo\n",
         {"save: no FILE given", "Nothing to redo.", "Nothing to undo"},
         {}},
        {{}, "help\nquit\n", {"undo [N]", "save FILE", "level N", "swap", "play MOVES"}, {}},
        // The set-up changed once the game has started.
        {{"--level", "300"},
         "hint 3\nhint x\nquit\n",
         {"Scoring each of 4 moves for Black", "Hints, best first:\n  ",
          "\nExpected line: ", "hint: 'x' is not a number of moves"},
         {}},
        {{"--level", "100"},
         "go\nmoves\nquit\n",
         {"Orvane (Black) plays ", "Orvane (White) plays ", "Moves: "},
         {}},
        {{"--level", "100"},
         "swap\nquit\n",
         {"The engine now plays Black, you White.", "Orvane (Black) thinks", "White to move"},
         {}},
        {{"--level", "100"},
         "time 0.5\ngame-time 2\ntime off\ngame-time x\nf5\nquit\n",
         {"with 0.5 s a move", "with 120 s on its clock", "without a time a move",
          "game-time: 'x' is not a number of minutes", "thinks, level 100, 120 s a game"},
         {}},
        // The expected line after the engine's f6 reaches level 157's threshold two plies
        // on (a solve of 57 empty squares): it stops, shorter, and the game goes on.
        {{"--level", "157"},
         "f5\nquit\n",
         {"Orvane (White) plays ", "\nExpected line: ", "Game abandoned. Moves: f5 "},
         {}},
        // A game over where it starts has no moves to list.
        {{"--level", "100"},
         "setboard " + std::string(64, 'X') + " O\nquit\n",
         {"Black wins 64-0, +64 for Black.\nNo move was played.\n"},
         {"Moves: \n"}},
        {{"--level", "100"},
         "time 100000\nquit\n",
         {"time: '100000' is not a number of seconds above 0 and at most 86400 (or off)"},
         {}},
        {{"--level", "100"},
         "play f5d6c3\nplay a1\nplay\nquit\n",
         {"Played: f5 d6 c3", "Orvane (White) thinks", "play: move 1 (a1) is not legal",
          "play: no moves given"},
         {}},
        {{"--level", "100"},
         "setboard " + BEFORE_PASS + "\nsetboard x\nload f5d6\nmoves\nload\nquit\n",
         {"The game goes on from the position given.", "setboard: ", "Loaded: ", "Moves: f5 d6\n",
          "load: nothing given"},
         {}},
        // An over-long line is refused whole: the move at its start is not played.
        {{"--level", "100"},
         longLine + "\n" + longMove + "\nquit\n",
         {"longer than 1024 characters; none of it was taken",
          "Game abandoned. No move was played.\n"},
         {"thinks"}},
        {{}, "", {"End of input: the game is left unfinished."}, {}},
        {{"--level", "100"},
         "f5\nnew\nquit\n",
         {"A new game.", "Game abandoned. No move was played.\n"},
         {}},
        {{"--from", "f5d6c3", "--colour", "white"},
         "moves\nundo\nmoves\nquit\n",
         {"Moves: f5 d6 c3\n", "Taken back: d6 c3\n", "Moves: f5\n", "White to move"},
         {"thinks"}},
        {{"--from", BEFORE_WIPE_OUT},
         "g8\nfly\nundo\ng8\nquit\n",
         {"Black wins 64-0 (63-0 on the board, the empty square to the winner; the engine's "
          "measure: 64 + 1 empty square = 65, a wipe-out).",
          "The game is over: undo, new, save FILE or quit?",
          "'fly' is not one of undo, new, save FILE, quit", "Taken back: g8"},
         {"Game abandoned"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"play"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult run = RunProgram(arguments, c.input);
        const std::string what = Joined(arguments) + "< " + c.input.substr(0, 40);
        EXPECT_EQ(run.status, 0) << what << run.errors;
        for (const std::string& text : c.shown)
            EXPECT_NE(run.output.find(text), std::string::npos) << what << "\n" << run.output;
        for (const std::string& text : c.absent)
            EXPECT_EQ(run.output.find(text), std::string::npos) << what << "\n" << run.output;
    }
}

// Input that never ends a line (a stream of zeros) is not text: the program says so on
// standard error and ends with status 2; it neither grows without bound nor waits for ever.
TEST(CliPlaySessions, EndlessLineIsNotText) {
    const RunResult run = RunProgram({"play"}, std::string(3 << 20, '\0'));
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_NE(run.errors.find("orvane play: standard input has a line of more than 1048576 "
                              "bytes without an end: it is not text"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.output.find("End of input"), std::string::npos) << run.output;
}

// A level whose depth reaches the end near the end of the game solves, and the program says
// so; every move it plays is scored exactly.
TEST(CliPlayLevels, ADepthThatReachesTheEndSolves) {
    const RunResult run =
        RunProgram({"play", "--self", "--level", "1500", "--from", BEFORE_PASS, "--plain"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("Level 1500 asks for a midgame of 15 plies with 12 empty squares, "
                              "which reaches\nthe end: the position is solved exactly instead "
                              "(level 814)"),
              std::string::npos)
        << run.output;
    int32_t plays = 0;
    for (const std::string& line : Lines(run.output)) {
        if (line.find(") plays ") == std::string::npos) continue;
        ++plays;
        EXPECT_EQ(line.find("no score"), std::string::npos) << line;
        // Solved, every one: a higher level plays no weaker endgame than the default.
        if (line.find("the only legal move") == std::string::npos) {
            EXPECT_NE(line.find(" discs for "), std::string::npos) << line;
        }
    }
    EXPECT_GT(plays, 5);
}

// --my-time: the person's clock runs while they are asked; it shows under the board beside
// the engine's and in the prompt, and once it is out the program says so and it stays at
// 0:00 while the game goes on.
TEST(CliPlayTime, YourClockIsCountedAndShown) {
    ChildProcess child(
        {"play", "--my-time", "0.02", "--game-time", "1", "--level", "100", "--plain"});
    const auto lineWith = [&child](const std::string& text) -> std::string {
        while (const std::optional<std::string> line = child.ReadLine(30000)) {
            if (line->find(text) != std::string::npos) return *line;
        }
        return "(none)";
    };
    EXPECT_NE(lineWith("Time left: ").find("  Time left: Black (you) 0:01, White (Orvane) 1:00"),
              std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    child.Write("d3\n");
    EXPECT_NE(lineWith("Your clock").find("Your clock (--my-time) has run out"), std::string::npos);
    EXPECT_NE(lineWith("Time left: ").find("Black (you) 0:00, White (Orvane) "), std::string::npos);
    child.Write("quit\n");
    EXPECT_NE(lineWith("Black to move").find("Black to move (0:00 left; a move such as d3"),
              std::string::npos);
    child.CloseInput();
    EXPECT_EQ(child.Wait(30000), 0) << child.errors();
}

// Against time, per move or with a clock for the game: whole games, every move scored.
TEST(CliPlayTime, PerMoveAndGameClock) {
    struct Case {
        std::vector<std::string> arguments;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{"--time", "0.05"}, "thinks, 0.05 s a move"},
        {{"--game-time", "0.05"}, "s left on its clock)"},
        {{"--level", "2000", "--time", "0.05"}, "thinks, level 2000, 0.05 s a move"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"play", "--self", "--from", "f5d6c3d3c4", "--plain"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult run = RunProgram(arguments, "", 120000);
        ASSERT_EQ(run.status, 0) << Joined(arguments) << run.errors;
        EXPECT_NE(run.output.find(c.shown), std::string::npos) << Joined(arguments);
        for (const std::string& line : Lines(run.output)) {
            if (line.find(") plays ") != std::string::npos) {
                EXPECT_EQ(line.find("no score"), std::string::npos) << line;
            }
        }
        PlainBoard board = PlainInitialBoard();
        const int32_t side = Replay(board, 1, Words(LastLineStarting(run.output, "Moves: ")));
        EXPECT_TRUE(PlainMoves(board, side).empty() && PlainMoves(board, -side).empty())
            << Joined(arguments) << ": the game did not end";
    }
}

// A game saved as GGF reads back with the same moves, from a file or as the start of
// another game, where undo goes back through them.
TEST(CliPlayFiles, SaveAndLoadGgf) {
    const std::string path = ::testing::TempDir() + "self.ggf";
    const RunResult self =
        RunProgram({"play", "--self", "--level", "300", "--from", "f5d6", "--save", path});
    ASSERT_EQ(self.status, 0) << self.errors;
    const std::string moves = LastLineStarting(self.output, "Moves: ");
    const std::string text = ReadFile(path);
    const Parsed<GgfGame> game = ParseGgf(text);
    ASSERT_TRUE(game.ok()) << game.error() << "\n" << text;
    std::string fromFile;
    for (const GgfMove& move : game.value().moves) {
        if (!fromFile.empty()) fromFile += ' ';
        fromFile += ScreenMoveName(move.recorded.move);
    }
    EXPECT_EQ(fromFile, moves);
    // The moves given with --from are not the engine's: its own begin with the third.
    EXPECT_NE(text.find("PB[orvane level 300 from move 3]PW[orvane level 300 from move 4]"),
              std::string::npos)
        << text;
    const std::string score = LastLineStarting(self.output, "Final score: ");
    PlainBoard board = PlainBoardOf(INITIAL);
    Replay(board, 1, Words(moves));
    const int32_t result =
        PlainFinalScore(board, 1) +
        (PlainFinalScore(board, 1) > 0 ? 1 : -1) * std::count(board.begin(), board.end(), 0);
    EXPECT_NE(text.find("RE[" + std::to_string(result) + "]"), std::string::npos) << text;

    // Loaded as the start of a game: over at once; undo goes back to White's last choice
    // among the loaded moves, and save writes what stands.
    const std::string again = ::testing::TempDir() + "again.ggf";
    const RunResult loaded = RunProgram({"play", "--from", path, "--colour", "white"},
                                        "undo\nsave " + again + "\nquit\n");
    ASSERT_EQ(loaded.status, 0) << loaded.errors;
    EXPECT_EQ(LastLineStarting(loaded.output, "Final score: "), score);
    EXPECT_NE(loaded.output.find("Saved to " + again), std::string::npos) << loaded.output;
    const Parsed<GgfGame> saved = ParseGgf(ReadFile(again));
    ASSERT_TRUE(saved.ok()) << saved.error();
    ASSERT_LT(saved.value().moves.size(), game.value().moves.size());
    EXPECT_EQ(saved.value().moves.back().side, BLACK);  // White is to move again

    // The same game as GGF text on the command line.
    const RunResult inline_ = RunProgram({"play", "--from", text, "--colour", "white"}, "quit\n");
    EXPECT_EQ(LastLineStarting(inline_.output, "Final score: "), score) << inline_.errors;
}

// A saved game's result gives the empty squares left at the end to the winner, as game
// records count it; the screen shows the engine's own count.
TEST(CliPlayFiles, SavedResultGivesTheEmptySquaresToTheWinner) {
    struct Case {
        std::string start;
        std::string result;  // in the file
        std::string shown;   // on the screen
    };
    const std::vector<Case> cases = {
        {BEFORE_WIPE_OUT, "RE[64]", "Final score: +65 for Black (the engine's measure)"},
        {BEFORE_35_28, "RE[8]", "Final score: +7 for Black (the engine's measure)"},
    };
    const std::string path = UniqueScratchPath("result.ggf");
    for (const Case& c : cases) {
        const RunResult run =
            RunProgram({"play", "--self", "--level", "300", "--from", c.start, "--save", path});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
        const std::string text = ReadFile(path);
        EXPECT_NE(text.find(c.result), std::string::npos) << c.start << "\n" << text;
    }
}

// A game file's evaluations are disc differences: an exact solve's, or a game decided in the
// midgame search. Midgame evaluation units and win/loss/draw results are not discs and are
// left out.
TEST(CliPlayFiles, SavedEvaluationsAreDiscs) {
    struct Case {
        std::vector<std::string> arguments;
        size_t firstWithEval;  // moves before it (from 0) carry no evaluation
        bool someEval;         // some move carries one
    };
    const std::vector<Case> cases = {
        // Depth 3 from the start: no evaluation until the search sees the end.
        {{"--level", "300", "--from", "f5"}, 40, false},
        // Win/loss/draw at 12 and 11 empty squares, exact from 10.
        {{"--level", "312", "--from", BEFORE_PASS}, 2, true},
    };
    const std::string path = UniqueScratchPath("evals.ggf");
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"play", "--self", "--save", path};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult run = RunProgram(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        const Parsed<GgfGame> game = ParseGgf(ReadFile(path));
        ASSERT_TRUE(game.ok()) << game.error();
        const std::vector<GgfMove>& moves = game.value().moves;
        for (size_t i = 0; i < moves.size(); ++i) {
            const std::optional<double> eval = moves[i].recorded.eval;
            if (i < c.firstWithEval) {
                EXPECT_FALSE(eval.has_value()) << Joined(arguments) << i;
            }
            if (eval) {
                EXPECT_EQ(*eval, std::round(*eval)) << Joined(arguments) << i;
            }
        }
        if (c.someEval) {
            EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [](const GgfMove& move) {
                return move.recorded.eval.has_value();
            })) << Joined(arguments);
        }
    }
}

// The players of a saved game are named with every level the engine played at, from the
// move where each began.
TEST(CliPlayFiles, SavedGameNamesEveryLevel) {
    const std::string path = UniqueScratchPath("levels.ggf");
    ChildProcess child({"play", "--level", "300", "--save", path});
    // The moves so far, as the program lists them.
    const auto moves = [&child] {
        child.Write("moves\n");
        while (const std::optional<std::string> line = child.ReadLine(30000)) {
            const size_t at = line->find("Moves: ");
            if (at != std::string::npos) return Words(line->substr(at + 7));
        }
        return std::vector<std::string>{};
    };
    child.Write("f5\n");
    const std::vector<std::string> played = moves();
    ASSERT_EQ(played.size(), 2u);
    PlainBoard board = PlainBoardOf(INITIAL);
    Replay(board, 1, played);
    const int32_t next = PlainMoves(board, 1).front();
    child.Write("level 401\n" + SquareName(next) + "\n");
    ASSERT_EQ(moves().size(), 4u);
    child.Write("quit\n");
    child.CloseInput();
    ASSERT_EQ(child.Wait(30000), 0) << child.errors();
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("PB[person]PW[orvane level 300, level 401 from move 4]"), std::string::npos)
        << text;
}

// A save that fails while the game goes on (its folder gone) is said on standard error, once;
// the game goes on and the program ends with status 4.
TEST(CliPlayFiles, AFailedSaveIsReportedAndEndsWithStatus4) {
    const std::filesystem::path folder = UniqueScratchPath("vanishing");
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "game.ggf").string();
    ChildProcess child({"play", "--level", "300", "--save", path});
    child.Write("f5\nmoves\n");
    while (const std::optional<std::string> line = child.ReadLine(30000)) {
        if (line->find("Moves: ") != std::string::npos) break;
    }
    ASSERT_TRUE(ParseGgf(ReadFile(path)).ok());
    std::filesystem::remove_all(folder);
    child.Write("d3\nc5\nmoves\nquit\n");
    child.CloseInput();
    EXPECT_EQ(child.Wait(30000), 4) << child.output() << child.errors();
    EXPECT_EQ(child.output().find("cannot write"), std::string::npos) << child.output();
    EXPECT_NE(child.errors().find("orvane play: --save: cannot write " + path), std::string::npos)
        << child.errors();
    EXPECT_EQ(std::count(child.errors().begin(), child.errors().end(), '\n'), 1) << child.errors();
}

// Killed at any moment, even in the middle of a save, the program leaves the --save file
// holding a whole game: the one before, or the new one.
TEST(CliPlayFiles, KilledAtAnyMomentTheSaveIsAWholeGame) {
    const std::string path = UniqueScratchPath("killed.ggf");
    std::mt19937 random(17);
    const int64_t deadline = NowMs() + 4000;
    int32_t runs = 0;
    while (NowMs() < deadline || runs < 5) {
        ++runs;
        {
            ChildProcess child({"play", "--self", "--level", "300", "--save", path});
            child.Wait(static_cast<int32_t>(10 + random() % 70));
        }
        std::error_code error;
        if (!std::filesystem::exists(path, error)) continue;  // killed before its first save
        const std::string text = ReadFile(path);
        const Parsed<GgfGame> game = ParseGgf(text);
        ASSERT_TRUE(game.ok()) << "run " << runs << ": " << game.error() << "\n'" << text << "'";
    }
}

#ifndef _WIN32
// A save through a symbolic link replaces the file it leads to; the link stays a link.
TEST(CliPlayFiles, ASaveThroughALinkReplacesTheFileItLeadsTo) {
    const std::string target = WriteFile("linked-game.ggf", "an older game\n");
    const std::string link = UniqueScratchPath("link-to-game.ggf");
    std::filesystem::create_symlink(target, link);
    const RunResult run = RunProgram({"play", "--level", "300", "--save", link}, "f5\nquit\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const Parsed<GgfGame> game = ParseGgf(ReadFile(target));
    ASSERT_TRUE(game.ok()) << game.error() << "\n" << ReadFile(target);
    ASSERT_EQ(game.value().moves.size(), 2u);
    EXPECT_EQ(game.value().moves[0].recorded.move, 37);  // f5
}

// A save to a named pipe, as to a device such as /dev/null, writes into it: a rename would
// put a file in its place. A pipe that nothing reads is refused, not waited on.
TEST(CliPlayFiles, ASaveToAPipeWritesIntoItAndLeavesItAPipe) {
    const std::string pipe = UniqueScratchPath("game-pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    RunResult run = RunProgram({"play", "--level", "300"}, "save " + pipe + "\nquit\n");
    EXPECT_NE(run.output.find("save: cannot write " + pipe + ": a named pipe that nothing reads"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));

    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    run = RunProgram({"play", "--level", "300"}, "save " + pipe + "\nquit\n");
    EXPECT_NE(run.output.find("Saved to " + pipe), std::string::npos) << run.output;
    char text[4096];
    const ssize_t got = read(reader, text, sizeof text);
    close(reader);
    ASSERT_GT(got, 0);
    EXPECT_TRUE(ParseGgf(std::string(text, static_cast<size_t>(got))).ok());
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}
#endif

TEST(CliPlaySeries, ColoursOpeningsAndSummary) {
    const std::string openings = WriteFile("openings.txt", "% two openings\nf5d6\n\nf5f6e6\n");
    const RunResult run = RunProgram({"play", "--self", "--games", "4", "--level", "300",
                                      "--second-level", "200", "--openings", openings});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> expected = {
        "Game 1 of 4, first plays Black, opening 1: ",
        "Game 2 of 4, first plays White, opening 1: ",
        "Game 3 of 4, first plays Black, opening 2: ",
        "Game 4 of 4, first plays White, opening 2: ",
    };
    const std::vector<std::string> lines = Lines(run.output);
    int32_t blackWins = 0;
    int32_t whiteWins = 0;
    for (size_t game = 0; game < expected.size(); ++game) {
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(expected[game], 0) == 0;
        });
        ASSERT_NE(found, lines.end()) << run.output;
        ASSERT_NE(found + 1, lines.end());
        const std::vector<std::string> moves = Words((found + 1)->substr(9));
        ASSERT_GE(moves.size(), 3u);
        EXPECT_EQ(moves[1], game < 2 ? "d6" : "f6") << *(found + 1);
        PlainBoard board = PlainInitialBoard();
        Replay(board, 1, moves);
        const int32_t score = PlainFinalScore(board, 1);
        blackWins += score > 0;
        whiteWins += score < 0;
    }
    EXPECT_NE(run.output.find("Series of 4 games: Black won " + std::to_string(blackWins) +
                              ", White won " + std::to_string(whiteWins)),
              std::string::npos)
        << run.output;
    for (const char* player : {"first (level 300): ", "second (level 200): "}) {
        const std::string summary = LastLineStarting(run.output, player);
        EXPECT_NE(summary.find(" s a move on average, "), std::string::npos) << summary;
        EXPECT_NE(summary.find(" M nodes/s"), std::string::npos) << summary;
    }
}

// The move lists of data/openings.txt, as written there (notes after " %" dropped).
std::vector<std::string> ShippedOpenings() {
    std::ifstream in(orvane::testing::SourcePath("data/openings.txt"));
    std::vector<std::string> openings;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '%') continue;
        openings.push_back(line.substr(0, line.find(" %")));
    }
    return openings;
}

// Without --openings a series starts from the shipped openings: the same engine on both
// sides takes a new one each game (a colour swap would only repeat the game), two players
// play each with either colour. --save keeps every game of the series, in one process or
// in workers: one GGF game a line, each with the moves and result the series showed.
TEST(CliPlaySeries, ShippedOpeningsVaryItAndSaveKeepsEveryGame) {
    const std::vector<std::string> shipped = ShippedOpenings();
    ASSERT_GE(shipped.size(), 4u);
    struct Case {
        std::vector<std::string> options;
        std::vector<size_t> openingOfGame;  // from 0
    };
    const std::vector<Case> cases = {
        {{}, {0, 1, 2, 3}},
        {{"--jobs", "2"}, {0, 1, 2, 3}},
        {{"--second-level", "200"}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const std::string path = UniqueScratchPath("series.ggf");
        std::vector<std::string> arguments = {"play",    "--self", "--games", "4",
                                              "--level", "300",    "--save",  path};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const RunResult run = RunProgram(arguments);
        ASSERT_EQ(run.status, 0) << Joined(arguments) << run.errors;
        const std::vector<std::string> lines = Lines(run.output);
        std::vector<std::string> shown;
        for (size_t game = 0; game < 4; ++game) {
            const std::string opening = ", opening " + std::to_string(c.openingOfGame[game] + 1);
            const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.rfind("Game " + std::to_string(game + 1) + " of 4", 0) == 0;
            });
            ASSERT_NE(found, lines.end()) << run.output;
            EXPECT_NE(found->find(opening + ": "), std::string::npos) << *found;
            ASSERT_NE(found + 1, lines.end());
            const std::vector<std::string> moves = Words((found + 1)->substr(9));
            std::string start;
            for (size_t i = 0; i < moves.size() && start.size() < 12; ++i)
                start += moves[i];
            EXPECT_EQ(start, shipped[c.openingOfGame[game]]) << *(found + 1);
            shown.push_back((found + 1)->substr(9));
        }
        // The games differ: no two of the series are the same.
        for (size_t a = 0; a < shown.size(); ++a) {
            for (size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_NE(shown[a], shown[b])
                    << Joined(arguments) << ": games " << a + 1 << ", " << b + 1;
        }
        const std::vector<std::string> saved = Lines(ReadFile(path));
        ASSERT_EQ(saved.size(), 4u) << ReadFile(path);
        for (size_t game = 0; game < saved.size(); ++game) {
            const Parsed<GgfGame> parsed = ParseGgf(saved[game]);
            ASSERT_TRUE(parsed.ok()) << parsed.error() << "\n" << saved[game];
            std::vector<std::string> names;
            for (const GgfMove& move : parsed.value().moves)
                names.push_back(move.recorded.move == PASS ? "pa" : SquareName(move.recorded.move));
            EXPECT_EQ(Joined(names), Joined(Words(shown[game]))) << saved[game];
            // RE gives the empty squares left to the winner, as game records do.
            PlainBoard board = PlainInitialBoard();
            Replay(board, 1, names);
            const int32_t score = PlainFinalScore(board, 1);
            int32_t empties = 0;
            for (const int8_t square : board)
                empties += square == 0 ? 1 : 0;
            const int32_t wipeOut = score > 0 ? 64 : -64;
            const int32_t recorded = std::abs(score) >= 64 ? wipeOut
                                     : score > 0           ? score + empties
                                     : score < 0           ? score - empties
                                                           : 0;
            EXPECT_NE(saved[game].find("RE[" + std::to_string(recorded) + "]"), std::string::npos)
                << saved[game];
            EXPECT_NE(saved[game].find("PB[orvane level "), std::string::npos) << saved[game];
        }
    }
}

TEST(CliPlayBadInput, OneLineMessageAndStatus2) {
    const std::string badOpenings = WriteFile("bad-openings.txt", "f5d6\nf5f5\n");
    const std::string bo = "BO[8 " + INITIAL.substr(0, 64) + " *]";
    const std::string twoOpenings = WriteFile(
        "two-openings.txt", "f5\n(;GM[Othello]" + bo + "B[f5];)(;GM[Othello]" + bo + ";)\n");
    const std::string longLine = WriteFile("long-line.ggf", std::string(70000, ' ') + "f5\n");
    const std::string same =
        WriteFile("same.ggf", "(;GM[Othello]PC[club]PB[Alice]PW[Bob]" + bo + "B[f5];)\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--from", "f5d6z9"}, "--from: move 3 ('z9' at character 5) is not a square a1..h8"},
        {{"--self", "--my-time", "5"}, "--my-time is your clock: a game with --self has none"},
        {{"--my-time", "0"}, "--my-time: '0' is not a number of minutes above 0 and at most 1440"},
        {{"--from", "f5f5"}, "--from: move 2 (f5) is not a legal move for White"},
        {{"--from", "(;GM[Othello]BO[8 " + BEFORE_PASS.substr(0, 64) + " *]W[c7];)"},
         "--from: GGF: move 1 (c7) is White's, but Black is to move"},
        {{"--from", "(;GM[Othello]B[c7];)"}, "--from: GGF: the game has no BO"},
        {{"--from", "(;GM[Othello]BO[8 " + BEFORE_PASS.substr(0, 64) + " *]B[c7/x];)"},
         "--from: GGF: move B[c7/x] at character 88: evaluation 'x' is not a number"},
        // Numbers of more digits than any number holds (messages quote their first 40).
        {{"--from", "(;GM[Othello]BO[8 " + BEFORE_PASS.substr(0, 64) + " *]B[c7/" +
                        std::string(400, '9') + "];)"},
         "--from: GGF: move B[c7/" + std::string(37, '9') + "...] at character 88: evaluation '" +
             std::string(40, '9') + "...' is too large a number"},
        {{"--from", "(;GM[Othello]BO[8 " + BEFORE_PASS.substr(0, 64) + " *]B[c7/1/" +
                        std::string(400, '9') + "];)"},
         "--from: GGF: move B[c7/1/" + std::string(35, '9') + "...] at character 88: time '" +
             std::string(40, '9') + "...' is too large a number of seconds"},
        {{"--from", "/nonexistent/game.ggf"}, "--from: /nonexistent/game.ggf: cannot open"},
        {{"--games", "3"}, "--games plays a series of engine games: give --self too"},
        {{"--self", "--games", "0"}, "--games: '0' is not a whole number from 1 to 100000"},
        {{"--openings", "x"}, "--openings belongs to a series"},
        {{"--time", "0"}, "--time: '0' is not a number of seconds"},
        {{"--game-time", "x"}, "--game-time: 'x' is not a number of minutes"},
        {{"--self", "--games", "2", "--second-level", "7000"},
         "--second-level: '7000' is not a whole number from 0 to 6099"},
        {{"--self", "--games", "2", "--openings", "/nonexistent/o.txt"},
         "--openings: /nonexistent/o.txt: cannot open"},
        {{"--self", "--games", "2", "--openings", badOpenings},
         "--openings: " + badOpenings + ":2: move 2 (f5) is not a legal move for White"},
        {{"--save", "/nonexistent/dir/g.ggf"}, "--save: cannot write /nonexistent/dir/g.ggf"},
        // A game of another kind or size.
        {{"--from", "(;GM[Chess]" + bo + ";)"},
         "--from: GGF: GM[Chess] is not a game of Othello at character 6"},
        {{"--from", "(;GM[Othello]TY[10]" + bo + ";)"},
         "--from: GGF: TY[10] is not a game on 8 x 8 squares, the engine's board at character 17"},
        // One opening a line.
        {{"--self", "--games", "2", "--openings", twoOpenings},
         "--openings: " + twoOpenings + ":2: GGF: more follows the game at character 93"},
        // Files are read with bounds, refused as soon as they are passed.
        {{"--from", longLine}, "--from: " + longLine + ":1: the line is longer than 65536"},
        {{"--self", "--games", "2", "--openings", longLine},
         "--openings: " + longLine + ":1: the line is longer than 65536"},
#ifndef _WIN32
        {{"--from", "/dev/zero"}, "--from: /dev/zero:1: the line is longer than 65536"},
        {{"--self", "--games", "2", "--openings", "/dev/zero"},
         "--openings: /dev/zero:1: the line is longer than 65536"},
#endif
        // The file a game was read from is not written over.
        {{"--from", same, "--save", same},
         "--save: " + same + " is the file the game was read from (--from)"},
        // Nothing follows the end of a game, not even a pass.
        {{"--from", "(;GM[Othello]BO[8 " + BEFORE_WIPE_OUT.substr(0, 64) + " *]B[g8]W[pa];)"},
         "--from: GGF: move 2 (pa) comes after the end of the game"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"play"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult run = RunProgram(arguments, "quit\n");
        EXPECT_EQ(run.status, 2) << Joined(arguments) << run.output;
        EXPECT_NE(run.errors.find("orvane play: " + c.message), std::string::npos)
            << Joined(arguments) << ": " << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
}

// A file of several games: the first is played, and the program says that the rest is not
// read. The file it was read from is never written: not by --save, not by save.
TEST(CliPlayFiles, OnlyTheFirstGameOfAFileIsReadAndTheFileIsKept) {
    const std::string bo = "BO[8 " + INITIAL.substr(0, 64) + " *]";
    const std::string games = "(;GM[Othello]PC[club]PB[Alice]PW[Bob]RB[2100]TI[05:00//02:00]" + bo +
                              "B[f5];)\n(;GM[Othello]" + bo + "B[d3];)\n";
    const std::string path = WriteFile("archive.ggf", games);
    const RunResult run = RunProgram({"play", "--from", path, "--colour", "white"},
                                     "moves\nsave " + path + "\nquit\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("orvane play: --from: " + path +
                              ": only the first game is read: more follows the game at "
                              "character 142"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.output.find("Moves: f5\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("save: " + path + " is the file the game was read from"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ReadFile(path), games);
}

TEST(CliHelp, EachCommandShowsItsOptions) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {{"play", "--help"}, {"usage: orvane play", "--game-time M", "evaluation units"}},
        {{"help", "play"}, {"usage: orvane play", "--openings FILE", "undo [N]"}},
        {{"analyze", "--help"},
         {"usage: orvane analyze POSITION|OBF-LINE|MOVES", "--plain", "--time S",
          "evaluation units"}},
        {{"help", "solve"}, {"usage: orvane solve", "--wld", "--time S"}},
        {{"nboard", "-h"}, {"usage: orvane nboard", "set depth D", "hint N"}},
        {{"perft", "--help"}, {"usage: orvane perft DEPTH"}},
        {{"help"}, {"usage: orvane COMMAND", "orvane COMMAND --help"}},
        {{"--version"}, {"orvane 3.", "module: Orvane 3.00.a08"}},
    };
    for (const Case& c : cases) {
        const RunResult run = RunProgram(c.arguments);
        EXPECT_EQ(run.status, 0) << Joined(c.arguments) << run.errors;
        for (const std::string& text : c.shown)
            EXPECT_NE(run.output.find(text), std::string::npos) << Joined(c.arguments);
    }
    const RunResult unknown = RunProgram({"help", "fly"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.errors.find("'fly' is not a command"), std::string::npos);
    const RunResult noModule = RunProgram({"--version", "--module", "/nonexistent/orvane3.ai"});
    EXPECT_EQ(noModule.status, 3);
    EXPECT_NE(noModule.output.find("orvane 3."), std::string::npos);
}

}  // namespace
}  // namespace orvane::cli::testing
