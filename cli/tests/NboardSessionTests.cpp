#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/tests/ChildProcess.h"
#include "cli/tests/PlainRules.h"
#include "cli/tests/TestInputs.h"
#include "testsupport/SourceTree.h"

namespace orvane::cli::testing {
namespace {

constexpr int32_t REPLY_MS = 60000;  // generous: replies come at once, but sanitizers are slow
constexpr size_t LINE_BYTES_BEYOND_LIMIT = (1 << 20) + 1;

const std::string INITIAL_BO =
    "BO[8 ---------------------------O*------*O--------------------------- *]";

std::string Game(const std::string& board, const std::string& moves,
                 const std::string& clock = "15:00") {
    return "set game (;GM[Othello]PC[NBoard]DT[2024-03-01 10:00:00 GMT]PB[someone]PW[Orvane]"
           "RE[?]TI[" +
           clock + "]TY[8]" + board + moves + ";)\n";
}

// A position as GGF writes it.
std::string BoardOf(const std::string& position) {
    std::string bo = "BO[8 ";
    for (size_t i = 0; i < 64; ++i)
        bo += position[i] == 'X' ? '*' : position[i];
    return bo + " " + (position[65] == 'X' ? "*" : "O") + "]";
}

class Session {
  public:
    Session() : child_({"nboard"}) {}
    ~Session() {
        child_.Write("quit\n");
        child_.CloseInput();
        EXPECT_EQ(child_.Wait(REPLY_MS), 0) << child_.errors();
    }

    void Send(const std::string& line) { child_.Write(line); }
    ChildProcess& child() { return child_; }

    // Lines up to and including the first that begins with `prefix` (or, with `atEnd`,
    // ends with it).
    std::vector<std::string> Until(const std::string& prefix, int32_t timeoutMs = REPLY_MS,
                                   bool atEnd = false) {
        std::vector<std::string> lines;
        while (true) {
            const std::optional<std::string> line = child_.ReadLine(timeoutMs);
            if (!line) {
                ADD_FAILURE() << "no line with '" << prefix << "' came";
                return lines;
            }
            lines.push_back(*line);
            const bool found =
                atEnd ? line->size() >= prefix.size() &&
                            line->compare(line->size() - prefix.size(), prefix.size(), prefix) == 0
                      : line->rfind(prefix, 0) == 0;
            if (found) return lines;
        }
    }

    // Lines up to and including `last` itself.
    std::vector<std::string> UntilLine(const std::string& last, int32_t timeoutMs = REPLY_MS) {
        std::vector<std::string> lines;
        while (true) {
            const std::optional<std::string> line = child_.ReadLine(timeoutMs);
            if (!line) {
                ADD_FAILURE() << "no line '" << last << "' came";
                return lines;
            }
            lines.push_back(*line);
            if (*line == last) return lines;
        }
    }

  private:
    ChildProcess child_;
};

std::vector<std::string> Words(const std::string& text, char separator = ' ') {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, separator);)
        words.push_back(word);
    return words;
}

bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    size_t used = 0;
    std::stod(text, &used);
    return used == text.size();
}

TEST(CliNboardSession, ExampleSession) {
    Session session;
    session.Send("nboard 2\n");
    EXPECT_EQ(session.Until("set myname").back(), "set myname Orvane");
    session.Send("set depth 4\n");
    session.Send(Game(INITIAL_BO, "B[F5]W[F6]B[E6]W[F4]B[E3]"));
    session.Send("ping 1\n");
    EXPECT_EQ(session.Until("pong").back(), "pong 1");
    session.Send("go\n");
    const std::vector<std::string> lines = session.Until("===");
    bool nodestats = false;
    for (const std::string& line : lines)
        nodestats = nodestats || line.rfind("nodestats ", 0) == 0;
    EXPECT_TRUE(nodestats);
    // "=== MOVE/EVAL/TIME", the move legal for White after the five moves.
    const std::vector<std::string> reply = Words(lines.back().substr(4), '/');
    ASSERT_EQ(reply.size(), 3u) << lines.back();
    PlainBoard board = PlainInitialBoard();
    int32_t side = 1;
    for (const char* move : {"f5", "f6", "e6", "f4", "e3"}) {
        ASSERT_TRUE(PlainPlay(board, side, PlainSquare(move)));
        side = -side;
    }
    ASSERT_EQ(reply[0].size(), 2u);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(reply[0][0])));
    EXPECT_FALSE(PlainFlips(board, side, PlainSquare(reply[0])).empty()) << reply[0];
    EXPECT_TRUE(IsNumber(reply[1])) << lines.back();
    EXPECT_TRUE(IsNumber(reply[2])) << lines.back();
    // The engine never plays its move itself: the GUI sends it back.
    session.Send("move " + reply[0] + "\nping 2\n");
    EXPECT_EQ(session.Until("pong").back(), "pong 2");
}

TEST(CliNboardSession, GameThatEndsOnAPass) {
    Session session;
    session.Send("nboard 2\n");
    // White cannot move; Black's g8 then takes every disc, with h8 left empty.
    const std::string position =
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXO-- O";
    session.Send(Game(BoardOf(position), ""));
    session.Send("go\n");
    EXPECT_EQ(session.Until("===").back().substr(0, 7), "=== PA/");
    session.Send("move PA\ngo\n");
    // The only move ends the game in a wipe-out with one square empty: 64 + 1 for Black.
    const std::vector<std::string> reply = Words(session.Until("===").back().substr(4), '/');
    ASSERT_EQ(reply.size(), 3u);
    EXPECT_EQ(reply[0], "G8");
    EXPECT_EQ(reply[1], "65");
    session.Send("move G8\ngo\n");
    EXPECT_EQ(session.Until("status error").back(), "status error: go: the game is over");
    // The same game as a record, with the pass written out, and with it left out.
    for (const std::string moves : {"W[PA]B[G8]", "B[G8]"}) {
        session.Send(Game(BoardOf(position), moves));
        session.Send("go\nping 5\n");
        const std::vector<std::string> lines = session.Until("pong");
        EXPECT_EQ(lines.front(), "status error: go: the game is over") << moves;
    }
}

TEST(CliNboardSession, PingStopsALongThinkWithNothingStaleAfter) {
    Session session;
    session.Send("nboard 2\nset depth 30\n");
    session.Send(Game(INITIAL_BO, "B[F5]W[D6]"));
    session.Send("go\n");
    session.Until("status thinking");
    const auto start = std::chrono::steady_clock::now();
    session.Send("ping 7\n");
    const std::vector<std::string> lines = session.Until("pong", 30000);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(lines.back(), "pong 7");
    // A depth-30 think would take hours; the bound leaves room for a loaded machine.
    EXPECT_LT(seconds, 10.0);
    session.Send("ping 8\n");
    for (const std::string& line : session.Until("pong")) {
        EXPECT_NE(line.substr(0, 3), "===") << "a stopped search answered";
        EXPECT_NE(line.substr(0, 9), "nodestats");
    }
    // The session goes on: a short think now answers.
    session.Send("set depth 2\ngo\n");
    EXPECT_EQ(session.Until("===").back().substr(0, 4), "=== ");
}

// A hint or an analysis stopped by another command leaves the GUI's status empty again
// before that command's reply: the engine waits.
TEST(CliNboardSession, AStoppedHintOrAnalysisClearsTheStatus) {
    for (const std::string request : {"hint 1\n", "hint 3\n", "analyze\n"}) {
        SCOPED_TRACE(request);
        Session session;
        session.Send("nboard 2\nset depth 30\n");
        session.Send(Game(INITIAL_BO, "B[F5]W[D6]"));
        session.Send(request);
        session.UntilLine(request == "analyze\n" ? "status analysing" : "status thinking");
        session.Send("ping 3\n");
        const std::vector<std::string> lines = session.Until("pong");
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "status ");
        EXPECT_EQ(lines.back(), "pong 3");
    }
}

// The first position of the quick suite with `empties` empty squares, as "<64> <side>".
std::string SuitePosition(int32_t empties) {
    std::ifstream suite(orvane::testing::SourcePath("data/suites/quick.obf"));
    for (std::string line; std::getline(suite, line);) {
        if (line[0] != '%' && std::count(line.begin(), line.begin() + 64, '-') == empties) {
            return line.substr(0, 66);
        }
    }
    return "";
}

TEST(CliNboardSession, HintStreamDeepensAndEndsSolved) {
    const std::string position = SuitePosition(12);
    ASSERT_FALSE(position.empty()) << "the quick suite has a position with 12 empty squares";
    const PlainBoard board = PlainBoardOf(position);
    const int32_t value = PlainSolve(board, PlainSideOf(position));

    Session session;
    // Depth 6: plies 1 to 6, then win/loss/draw and exact (threshold 14 >= 12 + 2).
    // A command stops a search, so the next one waits for the stream's end.
    session.Send("nboard 2\nset depth 6\n" + Game(BoardOf(position), "") + "hint 1\n");
    std::vector<std::string> marks;
    std::vector<std::string> evals;
    for (const std::string& reply : session.Until(" 100%", REPLY_MS, true)) {
        if (reply.rfind("search ", 0) != 0) continue;
        const std::vector<std::string> words = Words(reply);
        ASSERT_EQ(words.size(), 5u) << reply;  // search PV EVAL 0 DEPTH
        EXPECT_FALSE(PlainFlips(board, PlainSideOf(position), PlainSquare(words[1])).empty())
            << reply;
        EXPECT_TRUE(IsNumber(words[2])) << reply;
        EXPECT_EQ(words[3], "0");
        evals.push_back(words[2]);
        marks.push_back(words[4]);
    }
    EXPECT_EQ(marks, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "100%W", "100%"}));
    ASSERT_EQ(evals.size(), 8u);
    EXPECT_EQ(evals[6], value > 0 ? "1" : value < 0 ? "-1" : "0");
    EXPECT_EQ(evals[7], std::to_string(value));
}

struct SearchLine {
    std::string move;
    std::string eval;
    std::string mark;
};

// The "search" lines of a hint, up to the empty status that ends the stream.
std::vector<SearchLine> HintLines(Session& session, int32_t count) {
    session.Send("hint " + std::to_string(count) + "\n");
    std::vector<SearchLine> lines;
    for (const std::string& reply : session.UntilLine("status ")) {
        if (reply.rfind("search ", 0) != 0) continue;
        const std::vector<std::string> words = Words(reply);
        EXPECT_EQ(words.size(), 5u) << reply;  // search PV EVAL 0 DEPTH
        if (words.size() == 5) lines.push_back({words[1], words[2], words[4]});
    }
    return lines;
}

// "hint N" for several moves: per step the N best moves, best first, each with its own
// evaluation; exact ones where the level solves the position.
TEST(CliNboardSession, HintOfSeveralMovesScoresEachMove) {
    const std::string position = SuitePosition(12);
    ASSERT_FALSE(position.empty());
    const PlainBoard board = PlainBoardOf(position);
    const int32_t side = PlainSideOf(position);
    // Each move's exact value, by the plain solver on the position after it.
    std::vector<std::pair<int32_t, std::string>> exact;  // value, move
    for (const int32_t move : PlainMoves(board, side)) {
        PlainBoard child = board;
        PlainPlay(child, side, move);
        const std::string name = {static_cast<char>('A' + move % 8),
                                  static_cast<char>('1' + move / 8)};
        exact.emplace_back(-PlainSolve(child, -side), name);
    }
    ASSERT_GT(exact.size(), 3u) << "more moves than the hint asks for";
    std::sort(exact.begin(), exact.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    Session session;
    // Depth 6: two to six plies (a move's position searched a ply less), then the solves.
    session.Send("nboard 2\nset depth 6\n" + Game(BoardOf(position), ""));
    const std::vector<SearchLine> best = HintLines(session, 1);
    const std::vector<SearchLine> three = HintLines(session, 3);
    const std::vector<SearchLine> all = HintLines(session, 64);
    // More moves than the position has: all of them, as GUIs ask.
    const std::vector<SearchLine> beyond = HintLines(session, 99);
    ASSERT_EQ(beyond.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(beyond[i].move, all[i].move) << i;
        EXPECT_EQ(beyond[i].eval, all[i].eval) << i;
    }

    const std::vector<std::string> marks = {"2", "3", "4", "5", "6", "100%W", "100%"};
    ASSERT_EQ(three.size(), 3 * marks.size());
    ASSERT_EQ(all.size(), exact.size() * marks.size());
    for (size_t step = 0; step < marks.size(); ++step) {
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(three[step * 3 + i].mark, marks[step]) << step;
        // The best move's evaluation is the one the position's own think finds at that
        // depth (hint 1 begins a step earlier, with one ply).
        EXPECT_EQ(three[step * 3].eval, best[step + 1].eval) << marks[step];
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_GE(std::stod(three[step * 3 + i - 1].eval), std::stod(three[step * 3 + i].eval))
                << marks[step];
        }
    }
    // The solves: every move once, with its sign and then its exact value, best first.
    const size_t wld = (marks.size() - 2) * exact.size();
    const size_t ext = wld + exact.size();
    std::vector<std::string> solvedMoves;
    for (size_t i = 0; i < exact.size(); ++i) {
        const int32_t value = exact[i].first;
        EXPECT_EQ(all[wld + i].eval, value > 0 ? "1" : value < 0 ? "-1" : "0") << i;
        EXPECT_EQ(all[ext + i].eval, std::to_string(value)) << i;
        solvedMoves.push_back(all[ext + i].move);
        const auto named = std::find_if(exact.begin(), exact.end(), [&](const auto& e) {
            return e.second == all[ext + i].move;
        });
        ASSERT_NE(named, exact.end()) << all[ext + i].move;
        EXPECT_EQ(std::to_string(named->first), all[ext + i].eval) << all[ext + i].move;
    }
    std::sort(solvedMoves.begin(), solvedMoves.end());
    EXPECT_EQ(std::adjacent_find(solvedMoves.begin(), solvedMoves.end()), solvedMoves.end());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(three[ext / exact.size() * 3 + i].eval, std::to_string(exact[i].first)) << i;
}

TEST(CliNboardSession, BadLinesGiveStatusAndTheSessionGoesOn) {
    Session session;
    struct Case {
        std::string line;
        std::string status;  // "" when the line is accepted without a word
    };
    const std::vector<Case> cases = {
        {"set depth x", "status error: set depth: 'x' is not a number from 1 to 60"},
        {"set depth", "status error: set depth: no number given; it takes a number from 1 to 60"},
        {"hint", "status error: hint: no number given; it takes a whole number from 1 up"},
        {"ping", "status error: ping: no number given; it takes a whole number"},
        {"set contempt x", "status error: set contempt: 'x' is not a number"},
        {"set contempt 1e99", "status error: set contempt: '1e99' is out of range (-1e9 to 1e9)"},
        {"set contempt 1e9", ""},
        {"set contempt -2.5", ""},
        {"set", "status error: set: no setting given (depth, game or contempt)"},
        {"set time 5", "status error: unknown setting 'set time', ignored"},
        {"frobnicate 7", "status error: unknown command 'frobnicate', ignored"},
        {"", ""},
        {"  \r", ""},
        {"move z9", "status error: move: 'z9' is not a move (a1..h8 or PA)"},
        {"move A1", "status error: move A1: A1 is not a legal move for Black"},
        {"move PA", "status error: move PA: PA is a pass, but Black has a legal move"},
        {"set game (;GM[Othello]", "status error: set game: the game does not end with ';)'"},
        {Game(INITIAL_BO, "B[F5]W[A1]").substr(0, Game(INITIAL_BO, "B[F5]W[A1]").size() - 1),
         "status error: set game: move 2 (A1): A1 is not a legal move for White; the position "
         "is unchanged"},
        {"nboard 7", "status error: nboard: '7' is not a number from 1 to 2"},
        {"set game (;GM[Chess]" + INITIAL_BO + ";)",
         "status error: set game: GM[Chess] is not a game of Othello at character 6"},
        {"set game (;GM[Othello]TY[10]" + INITIAL_BO + ";)",
         "status error: set game: TY[10] is not a game on 8 x 8 squares, the engine's board at "
         "character 17"},
        {"set game (;GM[Othello]" + INITIAL_BO + ";)(;GM[Othello]junk",
         "status error: set game: more follows the game at character 88; a line holds one game"},
    };
    for (const Case& c : cases) {
        session.Send(c.line + "\nping 1\n");
        std::vector<std::string> expected = {"pong 1"};
        if (!c.status.empty()) expected.insert(expected.begin(), c.status);
        EXPECT_EQ(session.Until("pong"), expected) << c.line;
    }
    // The rejected game left the position as it was: Black still has f5.
    session.Send("move F5\nping 2\n");
    EXPECT_EQ(session.Until("pong"), (std::vector<std::string>{"pong 2"}));
}

// Nothing follows the end of a game, not even a pass: in a record or as a move.
TEST(CliNboardSession, NoPassAfterTheEnd) {
    const std::string wipeOut =
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXO-- X";
    Session session;
    session.Send(Game(BoardOf(wipeOut), "B[G8]W[PA]") + "ping 1\n");
    EXPECT_EQ(
        session.Until("pong"),
        (std::vector<std::string>{"status error: set game: move 2 (PA): PA comes after the end "
                                  "of the game; the position is unchanged",
                                  "pong 1"}));
    session.Send(Game(BoardOf(wipeOut), "B[G8]") + "move PA\nping 2\n");
    EXPECT_EQ(session.Until("pong"),
              (std::vector<std::string>{"status error: move PA: PA comes after the end of the game",
                                        "pong 2"}));
}

// Bad input of any size is named by a short excerpt of it.
TEST(CliNboardSession, MessagesQuoteOnlyAnExcerptOfHugeInput) {
    const std::string huge(500000, 'Q');
    struct Case {
        std::string line;
        std::string status;  // how the status line begins
    };
    const std::vector<Case> cases = {
        {Game(INITIAL_BO, "B[" + huge + "]"),
         "status error: set game: move B[" + huge.substr(0, 40) + "...] at character"},
        {Game(INITIAL_BO, huge), "status error: set game: property " + huge.substr(0, 40) + "..."},
        {Game(INITIAL_BO, "", huge),
         "status error: set game: TI '" + huge.substr(0, 40) + "...' is not a clock"},
        {huge, "status error: unknown command '" + huge.substr(0, 40) + "...', ignored"},
        {"set " + huge + " 1", "status error: unknown setting 'set " + huge.substr(0, 36)},
        {"set depth " + huge, "status error: set depth: '" + huge.substr(0, 40) + "...'"},
        {"move " + huge, "status error: move: '" + huge.substr(0, 40) + "...'"},
        {"go " + huge, "status error: go takes no argument, got '" + huge.substr(0, 40)},
    };
    Session session;
    for (const Case& c : cases) {
        session.Send(c.line + "\nping 1\n");
        const std::vector<std::string> lines = session.Until("pong");
        ASSERT_EQ(lines.size(), 2u) << c.status;
        EXPECT_LT(lines[0].size(), 200u) << c.status;
        EXPECT_EQ(lines[0].substr(0, c.status.size()), c.status);
    }
}

// A line beyond the limit is refused whole: nothing of its start is obeyed.
TEST(CliNboardSession, OverLongLinesAreRefusedWhole) {
    const std::string padding(1 << 21, ' ');
    const std::string refused = "status error: a line longer than 1048576 bytes is ignored: '";
    const std::vector<std::string> lines = {
        "ping 9" + padding,
        "set depth 3" + padding,
        Game(INITIAL_BO, "B[F5]").substr(0, Game(INITIAL_BO, "B[F5]").size() - 1) + padding,
        std::string(3 << 20, 'x'),
    };
    Session session;
    for (const std::string& line : lines) {
        session.Send(line + "\nping 1\n");
        const std::vector<std::string> replies = session.Until("pong");
        ASSERT_EQ(replies.size(), 2u) << line.substr(0, 20);
        EXPECT_EQ(replies[0].substr(0, refused.size()), refused);
        EXPECT_EQ(replies[1], "pong 1");
    }
    // The refused game was not set: Black still opens.
    session.Send("move F5\nping 2\n");
    EXPECT_EQ(session.Until("pong"), (std::vector<std::string>{"pong 2"}));
}

// Input that runs on without a line end (a stream of zeros) is not text: what came before
// it is obeyed, the program says so on standard error and ends with status 2, where it read
// on for ever before.
TEST(CliNboardSession, EndlessLineIsNotText) {
    const RunResult run =
        RunProgram({"nboard"}, "nboard 2\nping 1\n" + std::string(17 << 20, '\0'), 30000);
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_NE(run.output.find("pong 1\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("status error"), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find("orvane nboard: standard input has a line of more than 16777216 "
                              "bytes without an end: it is not text"),
              std::string::npos)
        << run.errors;
}

// A script piped in whole: the end of input stops the last search, which answers with the
// deepest result it has.
TEST(CliNboardSession, EndOfInputAfterGoStillAnswers) {
    const RunResult run = RunProgram({"nboard"}, "nboard 2\nset depth 3\ngo\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("\n=== "), std::string::npos) << run.output;
}

// The end of input stops a search however deep, and the program ends; a "go" answers with
// what it found, searched.
TEST(CliNboardSession, EndOfInputStopsADeepSearch) {
    struct Case {
        std::string script;
        bool answers;  // with "==="
    };
    const std::vector<Case> cases = {
        {"nboard 2\nset depth 30\ngo\n", true},
        {"nboard 2\nset depth 14\ngo\n\n", true},
        {"nboard 2\nset depth 30\n" + Game(INITIAL_BO, "B[F5]W[D6]", "") + "go", true},
        {"nboard 2\nset depth 30\nhint 1\n", false},
        {"nboard 2\nset depth 30\nhint 5\n", false},
        {"nboard 2\nset depth 30\n" + Game(INITIAL_BO, "B[F5]W[D6]") + "analyze\n", false},
    };
    for (const Case& c : cases) {
        const RunResult run = RunProgram({"nboard"}, c.script, 30000);
        EXPECT_EQ(run.status, 0) << c.script << run.errors;
        if (!c.answers) continue;
        const size_t reply = run.output.find("\n=== ");
        ASSERT_NE(reply, std::string::npos) << c.script << run.output;
        // "=== MOVE/EVAL/TIME": a searched move has an evaluation.
        const std::vector<std::string> fields =
            Words(run.output.substr(reply + 5, run.output.find('\n', reply + 1) - reply - 5), '/');
        ASSERT_EQ(fields.size(), 3u) << run.output;
        EXPECT_TRUE(IsNumber(fields[1])) << run.output;
    }
}

// During a search a blank line is skipped and a line that is not a command to obey gets its
// status line; the search goes on.
TEST(CliNboardSession, OnlyACommandToObeyStopsASearch) {
    Session session;
    session.Send("nboard 2\nset depth 30\n" + Game(INITIAL_BO, "B[F5]W[D6]", "") + "go\n");
    session.Until("status thinking");
    session.Send("\n  \nfrobnicate\nset frob 1\nmove z9\nset depth 99\n" +
                 std::string(LINE_BYTES_BEYOND_LIMIT, 'x') + "\n");
    std::vector<std::string> statuses;
    for (const std::string& line : session.Until("status error: a line longer")) {
        EXPECT_NE(line.substr(0, 3), "===") << "the search ended early";
        if (line.rfind("status error", 0) == 0) statuses.push_back(line);
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{
                            "status error: unknown command 'frobnicate', ignored",
                            "status error: unknown setting 'set frob', ignored",
                            "status error: move: 'z9' is not a move (a1..h8 or PA)",
                            "status error: set depth: '99' is not a number from 1 to 60",
                            "status error: a line longer than 1048576 bytes is ignored: '" +
                                std::string(40, 'x') + "...'",
                        }));
    // Still searching; the end of input stops it, and it answers.
    session.child().CloseInput();
    const std::vector<std::string> reply = Words(session.Until("===").back().substr(4), '/');
    ASSERT_EQ(reply.size(), 3u);
    EXPECT_TRUE(IsNumber(reply[1]));
}

// Where the depth asked for covers every empty square but the solve does not start yet, the
// engine still answers with a searched move.
TEST(CliNboardSession, DepthsBeyondTheEmptySquaresStillSearch) {
    struct Case {
        std::string position;
        int32_t depth;
    };
    const std::vector<Case> cases = {
        {"---O------OOO----OXOXOO-XXXOOXOXXXOOOOXXXOXOXOOXO-OOOOO----O-O-- X", 30},  // 22 empty
        {"---O------OOO----OXOXOO-XXXOOXOXXXOOOOXXXOXOXOOXO-OOOOO----O-O-- X", 60},
        {"--XO------XXO----OXOXOO-XXXOOXOXXXOOOOXXXOXOXOOXO-OOOOO----O-O-- O", 21},  // 21 empty
    };
    for (const Case& c : cases) {
        // A search of 20 plies and more takes long: the end of input stops it.
        const RunResult run = RunProgram({"nboard"},
                                         "nboard 2\nset depth " + std::to_string(c.depth) + "\n" +
                                             Game(BoardOf(c.position), "", "") + "go\n",
                                         30000);
        EXPECT_EQ(run.status, 0) << run.errors;
        const size_t stats = run.output.find("nodestats ");
        const size_t reply = run.output.find("=== ");
        ASSERT_NE(stats, std::string::npos) << run.output;
        ASSERT_NE(reply, std::string::npos) << run.output;
        EXPECT_GT(std::stoll(run.output.substr(stats + 10)), 0) << run.output;
        const std::vector<std::string> fields =
            Words(run.output.substr(reply + 4, run.output.find('\n', reply) - reply - 4), '/');
        ASSERT_EQ(fields.size(), 3u) << run.output;
        EXPECT_FALSE(
            PlainFlips(PlainBoardOf(c.position), PlainSideOf(c.position), PlainSquare(fields[0]))
                .empty())
            << run.output;
        EXPECT_TRUE(IsNumber(fields[1])) << run.output;
    }
}

// The game's clock (TI, less the times its moves took) bounds a "go" of any depth.
TEST(CliNboardSession, TheGameClockBoundsAMove) {
    struct Case {
        std::string clock;
        std::string moves;   // of the record
        std::string played;  // "move" commands after it
        double mostSeconds;  // the answer's time at most
    };
    const std::vector<Case> cases = {
        // 20 s for the game: a fraction of it for the move.
        {"0:20", "B[F5]W[D6]", "", 10.0},
        {"20", "B[F5]W[D6]", "", 10.0},
        // 10 s and 1 s more after each move.
        {"00:10/00:01/02:00", "B[F5]W[D6]", "", 6.0},
        // Black has used almost all of 10 minutes, in the record or as the moves came: a
        // move gets 0.01 s, where the whole clock would give it 18.75 s. The bound leaves
        // room for a loaded machine and slow builds.
        {"10:00", "B[F5//599.98]W[D6]", "", 5.0},
        {"10:00", "", "move F5/0.5/599.97\nmove D6//1\n", 5.0},
    };
    for (const Case& c : cases) {
        Session session;
        session.Send("nboard 2\nset depth 30\n" + Game(INITIAL_BO, c.moves, c.clock) + c.played +
                     "go\n");
        const std::string last = session.Until("===").back();
        const std::vector<std::string> reply = Words(last.substr(4), '/');
        ASSERT_EQ(reply.size(), 3u) << last;
        EXPECT_TRUE(IsNumber(reply[1])) << last;
        EXPECT_LE(std::stod(reply[2]), c.mostSeconds) << c.clock << " " << c.moves << ": " << last;
    }
}

// A clock too long to mean anything is a long clock: the move is searched to its depth, as
// in an untimed game (the same nodes, give or take what the module counts as it stops),
// not answered at once from a one-ply search.
TEST(CliNboardSession, AHugeClockIsALongClock) {
    const auto nodes = [](const std::string& clock) {
        Session session;
        session.Send("nboard 2\nset depth 6\n" + Game(INITIAL_BO, "B[F5]W[D6]", clock) + "go\n");
        const std::vector<std::string> lines = session.Until("===");
        for (const std::string& line : lines) {
            if (line.rfind("nodestats ", 0) == 0) return std::stod(Words(line)[1]);
        }
        return 0.0;
    };
    const double untimed = nodes("");
    for (const std::string& clock : {std::string("1000000000000"), std::string(300, '1') + ":0",
                                     std::string("1:0/1000000000000")}) {
        EXPECT_GT(nodes(clock), untimed / 2) << clock.substr(0, 20);
    }
}

TEST(CliNboardSession, AnalyzeLearnAndContempt) {
    Session session;
    session.Send("nboard 2\nset depth 3\nset contempt 2\n");
    session.Send(Game(INITIAL_BO, "B[F5]W[F6]B[E6]"));
    session.Send("analyze\n");
    std::vector<std::string> analysed;
    for (const std::string& reply : session.Until("analysis 0 ")) {
        if (reply.rfind("analysis ", 0) != 0) continue;
        const std::vector<std::string> words = Words(reply);
        ASSERT_EQ(words.size(), 3u) << reply;
        EXPECT_TRUE(IsNumber(words[2])) << reply;
        analysed.push_back(words[1]);
    }
    EXPECT_EQ(analysed, (std::vector<std::string>{"3", "2", "1", "0"}));
    session.Send("learn\n");
    EXPECT_EQ(session.Until("learned").back(), "learned");
}

}  // namespace
}  // namespace orvane::cli::testing
