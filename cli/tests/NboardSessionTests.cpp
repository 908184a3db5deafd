#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/tests/ChildProcess.h"
#include "cli/tests/PlainRules.h"

namespace orvane::cli::testing {
namespace {

constexpr int32_t REPLY_MS = 60000;  // generous: replies come at once, but sanitizers are slow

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
    const std::vector<std::string> lines = session.Until("pong", 10000);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(lines.back(), "pong 7");
    EXPECT_LT(seconds, 2.0);  // a depth-30 think would take far longer
    session.Send("ping 8\n");
    for (const std::string& line : session.Until("pong")) {
        EXPECT_NE(line.substr(0, 3), "===") << "a stopped search answered";
        EXPECT_NE(line.substr(0, 9), "nodestats");
    }
    // The session goes on: a short think now answers.
    session.Send("set depth 2\ngo\n");
    EXPECT_EQ(session.Until("===").back().substr(0, 4), "=== ");
}

TEST(CliNboardSession, HintStreamDeepensAndEndsSolved) {
    std::ifstream suite(std::string(std::getenv("ORVANE_SOURCE_DIR")) + "/data/suites/quick.obf");
    std::string line;
    std::string position;
    while (std::getline(suite, line)) {
        if (line[0] != '%' && std::count(line.begin(), line.begin() + 64, '-') == 12) {
            position = line.substr(0, 66);
            break;
        }
    }
    ASSERT_FALSE(position.empty()) << "the quick suite has a position with 12 empty squares";
    PlainBoard board{};
    for (int32_t i = 0; i < 64; ++i)
        board[i] = position[i] == 'X' ? 1 : position[i] == 'O' ? -1 : 0;
    const int32_t value = PlainSolve(board, position[65] == 'X' ? 1 : -1);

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
        EXPECT_FALSE(PlainFlips(board, position[65] == 'X' ? 1 : -1, PlainSquare(words[1])).empty())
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

TEST(CliNboardSession, BadLinesGiveStatusAndTheSessionGoesOn) {
    Session session;
    struct Case {
        std::string line;
        std::string status;  // "" when the line is accepted without a word
    };
    const std::vector<Case> cases = {
        {"set depth x", "status error: set depth: 'x' is not a number from 1 to 60"},
        {"set depth", "status error: set depth: no number given; it takes a number from 1 to 60"},
        {"hint", "status error: hint: no number given; it takes a number from 1 to 64"},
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
        {"move PA", "status error: move PA: Black passes but has a legal move"},
        {"set game (;GM[Othello]", "status error: set game: the game does not end with ';)'"},
        {Game(INITIAL_BO, "B[F5]W[A1]").substr(0, Game(INITIAL_BO, "B[F5]W[A1]").size() - 1),
         "status error: set game: move 2 (A1): A1 is not a legal move for White; the position "
         "is unchanged"},
        {"nboard 7", "status error: nboard: '7' is not a number from 1 to 2"},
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

// A script piped in whole: the end of input stops the last search, which answers with the
// deepest result it has.
TEST(CliNboardSession, EndOfInputAfterGoStillAnswers) {
    const RunResult run = RunProgram({"nboard"}, "nboard 2\nset depth 3\ngo\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("\n=== "), std::string::npos) << run.output;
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
