/*
 * Checks the text and record layer under play: stepping back and forth through a game, writing and
 * reading GGF, parsing typed moves, wording results and reading bounded input lines. Whole games
 * come from RandomGame, which draws moves by the plain rules and stores each resulting position in
 * a GameRecord, so the record and GGF tests work on data the formats under test did not produce.
 * The GGF tests go from record to text and back and compare the two ends. The other tests run
 * tables of cases with expected texts. No state is shared between tests; fixed seeds make a
 * failure repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/formats/Ggf.h"
#include "cli/formats/MoveSequence.h"
#include "cli/formats/Score.h"
#include "cli/formats/Square.h"
#include "cli/play/GameRecord.h"
#include "cli/play/LineReader.h"
#include "cli/tests/PlainRules.h"

namespace orvane::cli {
namespace {

using testing::PlainBoard;

// Squares and side are copied unchanged, so this relies on both boards using the same codes: 1 for
// Black, -1 for White, 0 for empty.
Position FromPlain(const PlainBoard& board, int32_t side) {
    Position position;
    for (int32_t i = 0; i < 64; ++i)
        position.board[i] = board[i];
    position.side = side;
    return position;
}

// A random game played out with plain rules, passes included, as a record.
GameRecord RandomGame(uint32_t seed) {
    // The standard fixes the output of mt19937 for a seed, and the plain remainder below keeps the
    // choice of move independent of the library, which a standard distribution would not.
    std::mt19937 random(seed);
    PlainBoard board = testing::PlainInitialBoard();
    int32_t side = BLACK;
    GameRecord record(FromPlain(board, side));
    while (true) {
        const std::vector<int32_t> moves = testing::PlainMoves(board, side);
        if (moves.empty()) {
            // A pass is recorded only if the opponent can move, so a record never ends in a pass.
            if (testing::PlainMoves(board, -side).empty()) break;
            record.Play({side, PASS, false, {}, {}, {}}, FromPlain(board, -side));
        } else {
            const int32_t move = moves[random() % moves.size()];
            testing::PlainPlay(board, side, move);
            // The board already holds the move here; the stored position is the one after it, with
            // the opponent to move.
            record.Play({side, move, false, {}, {}, {}}, FromPlain(board, -side));
        }
        side = -side;
    }
    return record;
}

TEST(CliGameRecord, UndoRedoAndAnotherMove) {
    const GameRecord game = RandomGame(7);
    // The steps below use moves 3 and 10 and position 11, so a short game must stop the test here.
    ASSERT_GT(game.Length(), 50u);
    GameRecord record = game;
    record.MoveTo(10);
    EXPECT_EQ(record.Current(), game.PositionAt(10));
    EXPECT_EQ(record.Played().size(), 10u);
    // Playing the undone move again keeps the rest of the game for redo.
    record.Play(game.MoveAt(10), game.PositionAt(11));
    EXPECT_EQ(record.Length(), game.Length());
    record.MoveTo(record.Length());
    EXPECT_EQ(record.Current(), game.Current());
    // Another move drops it.
    record.MoveTo(3);
    // A made-up position: the mover gets a disc on a1, nothing is flipped and the side stays the
    // same. Finding it again below shows that Play stores the position it is given and does not
    // work one out.
    Position elsewhere = record.Current();
    elsewhere.board[0] = elsewhere.side;
    record.Play({record.Current().side, 0, false, {}, {}, {}}, elsewhere);
    // Three moves kept before the cursor plus the new one; the old moves from 3 on are gone.
    EXPECT_EQ(record.Length(), 4u);
    EXPECT_EQ(record.Current(), elsewhere);
    // A target past the end stops at the end, here 4.
    record.MoveTo(100);
    EXPECT_EQ(record.Cursor(), 4u);
}

// Written and read back, a game keeps its start, its moves (passes included) and their
// evaluations and times, over many random games.
TEST(CliGgfGames, WrittenGamesReadBack) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        GameRecord record = RandomGame(seed);
        // Skips 0 to 6 moves, so some games start away from the usual position and may have White
        // to move.
        record.MoveTo(seed % 7);  // a later start
        const Position start = record.Current();
        GameRecord from(start);
        for (size_t i = record.Cursor(); i < record.Length(); ++i) {
            GameMove move = record.MoveAt(i);
            // The index is that of the original game. Move 3 gets only an evaluation (0.5), move 4
            // only a time, move 12 both (9.5 and 0.25) and move 5 neither. Halves and quarters fit
            // two decimals and are exact in binary, so the comparison below can demand equality.
            if (i % 3 == 0) move.eval = -2.5 + static_cast<double>(i);
            if (i % 4 == 0) move.seconds = 0.25;
            from.Play(move, record.PositionAt(i + 1));
        }
        GgfGame game{from.Start(), {}, {}};
        for (const GameMove& move : from.Played())
            game.moves.push_back({move.side, {move.move, move.eval, move.seconds}});
        // Brackets delimit values in GGF, so the bracket and backslash in these texts could cut a
        // value short and spoil the moves after it. The texts themselves are not compared.
        const std::string text = WriteGgf(game, {"orvane", "2026.12.24_10:00:00.UTC", "a [b]",
                                                 "c\\d", FinalScore(from.Current().board, BLACK)});
        const Parsed<GgfGame> read = ParseGgf(text);
        ASSERT_TRUE(read.ok()) << read.error() << "\n" << text;
        EXPECT_EQ(read.value().start, start);
        ASSERT_EQ(read.value().moves.size(), game.moves.size()) << text;
        for (size_t i = 0; i < game.moves.size(); ++i) {
            const GgfMove& expected = game.moves[i];
            const GgfMove& got = read.value().moves[i];
            EXPECT_EQ(got.side, expected.side);
            EXPECT_EQ(got.recorded.move, expected.recorded.move);
            // Both sides are optional: a missing evaluation must come back missing, not as 0.
            EXPECT_EQ(got.recorded.eval, expected.recorded.eval) << text;
            EXPECT_EQ(got.recorded.seconds, expected.recorded.seconds) << text;
        }
    }
}

// Evaluations and times of any size are written in full (the digits shown are those that
// a double holds exactly) and read back as written, to two decimals.
TEST(CliGgfGames, NumbersOfAnySizeAreWrittenInFull) {
    struct Case {
        double value;
        // Only the leading digits, matched as a prefix; the rest of a huge number is not checked
        // as text.
        std::string written;
    };
    const std::vector<Case> cases = {
        {1.5, "1.5"},
        {-3, "-3"},
        {0.25, "0.25"},
        {-0.001, "0"},
        {-1234567890123456789012345678901.5, "-123456789012345"},
        {1.5e28, "150000000000000"},
        {1.7976931348623157e308, "17976931348623157"},
    };
    for (const Case& c : cases) {
        // Square 37 is f5: row 4 * 8 + column 5. The time is the magnitude, so no negative time is
        // written.
        const GgfGame game{InitialPosition(), {{BLACK, {37, c.value, std::fabs(c.value)}}}, {}};
        const std::string text = WriteGgf(game, {});
        EXPECT_NE(text.find("B[f5/" + c.written), std::string::npos) << text;
        const Parsed<GgfGame> read = ParseGgf(text);
        ASSERT_TRUE(read.ok()) << read.error() << "\n" << text;
        // Up to 1 the tolerance is 0.006, just above the 0.005 that rounding to two decimals can
        // cost; beyond that it grows with the value, to 0.6 percent of it.
        const double scale = std::max(1.0, std::fabs(c.value));
        EXPECT_NEAR(*read.value().moves[0].recorded.eval, c.value, 0.006 * scale) << text;
        EXPECT_NEAR(*read.value().moves[0].recorded.seconds, std::fabs(c.value), 0.006 * scale);
    }
}

TEST(CliMoveSequences, ReadWithOrWithoutSeparators) {
    struct Case {
        const char* text;
        std::vector<int32_t> moves;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"f5d6c3", {37, 43, 18}, ""},
        {"F5 d6, C3", {37, 43, 18}, ""},
        {"f5-d6-pa-c3", {37, 43, PASS, 18}, ""},
        {"f5d6c", {}, "move 3 ('c' at character 5)"},
        {"f5z9", {}, "move 2 ('z9' at character 3) is not a square a1..h8 or a pass"},
        {"  ", {}, "no moves given"},
    };
    for (const Case& c : cases) {
        const Parsed<std::vector<int32_t>> parsed = ParseMoveSequence(c.text);
        // An empty move list marks a text that must be refused, with the expected part of its
        // message in error.
        if (c.moves.empty()) {
            ASSERT_FALSE(parsed.ok()) << c.text;
            EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
        } else {
            ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
            EXPECT_EQ(parsed.value(), c.moves) << c.text;
        }
    }
}

TEST(CliGameText, ResultsAndScoresSayWhose) {
    // Black fills from square 0 up and White from 63 down, so 30 and 33 leave only square 30
    // empty. The counts must not exceed 64 together, or White would overwrite Black.
    const auto board = [](int32_t black, int32_t white) {
        BoardBytes bytes{};
        for (int32_t i = 0; i < black; ++i)
            bytes[i] = BLACK;
        for (int32_t i = 0; i < white; ++i)
            bytes[63 - i] = WHITE;
        return bytes;
    };
    struct Case {
        BoardBytes board;
        const char* text;
    };
    // On a full board both ways of counting agree and one figure is given. With 30-33 they differ:
    // the empty square makes it 34-30, a margin of 4, against the engine's 3.
    const std::vector<Case> cases = {
        {board(34, 30), "Black wins 34-30, +4 for Black"},
        {board(30, 33),
         "White wins 34-30 (30-33 on the board, the empty square to the winner; the engine's "
         "measure: +3 for White)"},
        {board(31, 31), "Draw, 31-31 (2 empty squares count for nobody)"},
        {board(40, 0),
         "Black wins 64-0 (40-0 on the board, the 24 empty squares to the winner; the engine's "
         "measure: 64 + 24 empty squares = 88, a wipe-out)"},
        {board(0, 63),
         "White wins 64-0 (0-63 on the board, the empty square to the winner; the engine's "
         "measure: 64 + 1 empty square = 65, a wipe-out)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FinishedGameText(c.board), c.text);
    EXPECT_EQ(ScoreFor(-2, ScoreScale::ExactDiscs, "White"), "-2 discs for White");
    EXPECT_EQ(ScoreFor(12, ScoreScale::EvaluationUnits, "Black"), "+12 units for Black");
    // On this scale only the outcome is told: the 3 does not appear, and a draw names no player.
    EXPECT_EQ(ScoreFor(3, ScoreScale::WinLossDraw, "Black"), "win for Black");
    EXPECT_EQ(ScoreFor(0, ScoreScale::WinLossDraw, "Black"), "draw");
    EXPECT_EQ(ScoreFor(NO_SCORE, ScoreScale::None, "Black"), "no score");
}

TEST(CliLineReader, BoundedLines) {
    using Status = LineReader::Status;
    const std::string limit(LineReader::LINE_LIMIT, 'a');
    const std::string over(LineReader::LINE_LIMIT + 1, 'b');
    // The over-long line must be consumed to its end, or its tail would come back as the next line
    // instead of "quit". The final "last" has no newline and still counts as a line, and End
    // repeats once reached.
    std::istringstream input("d3\n" + limit + "\n" + over + "\nquit\n\nlast");
    LineReader reader(input);
    const std::vector<std::pair<Status, std::string>> expected = {
        {Status::Line, "d3"}, {Status::Line, limit},  {Status::TooLong, ""}, {Status::Line, "quit"},
        {Status::Line, ""},   {Status::Line, "last"}, {Status::End, ""},     {Status::End, ""},
    };
    for (const auto& [status, text] : expected) {
        const LineReader::Result got = reader.Next();
        EXPECT_EQ(got.status, status);
        EXPECT_EQ(got.text, text);
    }
    // A stream of zeros never ends a line: it is not text, and the input is over.
    std::istringstream zeros(std::string(LineReader::RUN_ON_LIMIT + 10, '\0') + "\nd3\n");
    LineReader endless(zeros);
    EXPECT_EQ(endless.Next().status, Status::NotText);
    // The "d3" after the zeros is never delivered: once input is judged not to be text, reading
    // does not resume.
    EXPECT_EQ(endless.Next().status, Status::End);
    // A "\r\n" ends a line as "\n" does, and its "\r" does not count toward the bound.
    std::istringstream crlf("d3\r\n" + limit + "\r\n");
    LineReader windows(crlf);
    EXPECT_EQ(windows.Next().text, "d3");
    // With its "\r" this line has LINE_LIMIT + 1 bytes before the "\n", as many as the line
    // refused above, yet it is accepted.
    EXPECT_EQ(windows.Next().text, limit);
}

}  // namespace
}  // namespace orvane::cli
