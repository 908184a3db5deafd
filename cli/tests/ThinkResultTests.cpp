/*
 * Tests the values and texts that the program derives around a think: the label and scale of a
 * stopped result, the levels chosen for timed thinking, the reading of move sequences, and the
 * wording of scores and finished games. Most tests run a table of cases through one function and
 * name the failing case in the message. The label test is the one where order matters, since a
 * tracker must see a think's polls in sequence before the final snapshot is settled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/formats/MoveSequence.h"
#include "cli/formats/Score.h"
#include "cli/formats/Square.h"
#include "cli/session/ResultLabel.h"
#include "cli/session/TimedThink.h"

namespace orvane::cli {
namespace {

// The scale follows from the label, as the label cases expect of a poll. The stopped flag is left
// to the test, which sets it on the last snapshot alone.
ThinkSnapshot Snapshot(const std::string& label, int32_t move, int32_t score, uint32_t reportTime,
                       int32_t progress = 20) {
    ThinkSnapshot snapshot;
    snapshot.label = label;
    snapshot.bestMove = move;
    snapshot.bestScore = score;
    snapshot.reportTime = reportTime;
    snapshot.progress = progress;
    snapshot.scale = ScaleOfLabel(label);
    return snapshot;
}

// What the polls of one think saw, and the label and scale its final snapshot then carries.
TEST(CliResultLabel, SettlesAStoppedThinkOnItsResult) {
    struct Case {
        std::string what;
        int32_t level;
        int32_t empties;
        std::vector<ThinkSnapshot> polls;  // the last one is the think's final snapshot
        bool done;
        std::string label;
        ScoreScale scale;
    };
    // A label names the iteration running, while move and score may still be its predecessor's.
    // What shows a new report is a changed report time under an unchanged label: STD PS-5 at 120
    // and again at 120 settles on STD PS-4, but at 120 and then 150 on STD PS-5. A jump from STD
    // PS-3 to STD PS-7 settles on STD PS-6, a label no poll saw. When a solve is stopped before
    // reporting, label and scale both fall back to the midgame, so its units are not read as
    // discs. Without a score there is neither label nor scale.
    const std::vector<Case> cases = {
        {"stopped in iteration 5",
         1018,
         40,
         {Snapshot("STD PS-4", 19, 12, 100), Snapshot("STD PS-5", 19, 8, 120),
          Snapshot("STD PS-5", 19, 8, 120)},
         false,
         "STD PS-4",
         ScoreScale::EvaluationUnits},
        {"iteration 5 reported, its successor's label not yet written",
         1018,
         40,
         {Snapshot("STD PS-5", 19, 8, 120), Snapshot("STD PS-5", 20, 4, 150)},
         false,
         "STD PS-5",
         ScoreScale::EvaluationUnits},
        {"a report with the same move and score still counts",
         1018,
         40,
         {Snapshot("STD PS-5", 19, 8, 120), Snapshot("STD PS-5", 19, 8, 151)},
         false,
         "STD PS-5",
         ScoreScale::EvaluationUnits},
        {"iterations passed between two polls",
         1018,
         40,
         {Snapshot("STD PS-3", 19, 8, 120), Snapshot("STD PS-7", 26, 2, 400)},
         false,
         "STD PS-6",
         ScoreScale::EvaluationUnits},
        {"stopped in the exact solve after the midgame",
         1022,
         20,
         {Snapshot("STD PS-10", 19, 30, 300), Snapshot("EXT L-20", 19, 44, 340),
          Snapshot("EXT L-20", 19, 44, 340)},
         false,
         "STD PS-10",
         ScoreScale::EvaluationUnits},
        {"stopped in a solve with no midgame before it",
         22,
         20,
         {Snapshot("EXT L-20", 19, NO_SCORE, 10)},
         false,
         "",
         ScoreScale::None},
        {"stopped in the first iteration",
         1018,
         40,
         {Snapshot("STD PS-1", 19, NO_SCORE, 10)},
         false,
         "",
         ScoreScale::None},
        {"a think that ended reported its last phase",
         1022,
         20,
         {Snapshot("EXT L-20", 19, 44, 340), Snapshot("EXT L-20", 21, 6, 900, 256)},
         true,
         "EXT L-20",
         ScoreScale::ExactDiscs},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh tracker, because what it has seen decides the label.
        hostkit::ScorePhase tracker(c.level, c.empties);
        for (const ThinkSnapshot& poll : c.polls)
            tracker.See(ReportOf(poll));
        ThinkSnapshot last = c.polls.back();
        // The same final snapshot settles differently by this flag: a think that ended keeps its
        // own label.
        last.stopped = !c.done;
        const ThinkSnapshot settled = SettledResult(tracker, last);
        EXPECT_EQ(settled.label, c.label) << c.what;
        EXPECT_EQ(settled.scale, c.scale) << c.what;
        // Settling may change the label and scale, but the move and score must come through
        // untouched.
        EXPECT_EQ(settled.bestMove, last.bestMove) << c.what;
        EXPECT_EQ(settled.bestScore, last.bestScore) << c.what;
    }
}

// Thinking for a time hands the module only levels that search: the deep midgame think
// further from the end, the midgame and exact solve in one think near it, and the solves
// wherever one can run.
TEST(CliTimedThink, EveryLevelSearches) {
    // Both midgame values equal 100 x (empties - 1): 59 x 100 = 5900 and 18 x 100 = 1800.
    EXPECT_EQ(TimedMidgameLevel(60), 5900);
    EXPECT_EQ(TimedMidgameLevel(19), 1800);
    EXPECT_EQ(TimedSolveLevel(18), 1020);
    EXPECT_EQ(TimedSolveLevel(9), 111);
    EXPECT_EQ(TimedSolveLevel(1), 3);
    EXPECT_EQ(TimedSolveLevel(30, true), 2230);
    for (int32_t empties = 1; empties <= 60; ++empties) {
        // With one empty square only the solve levels are checked.
        if (empties >= 2) {
            EXPECT_TRUE(LevelSearches(TimedMidgameLevel(empties), empties)) << empties;
        }
        // Beyond this many empty squares no solve level is asked for; up to it, both forms of the
        // call must give one that searches.
        if (empties <= MOST_SOLVED_EMPTIES) {
            EXPECT_TRUE(LevelSearches(TimedSolveLevel(empties), empties)) << empties;
            EXPECT_TRUE(LevelSearches(TimedSolveLevel(empties, true), empties)) << empties;
        }
    }
}

TEST(CliMoveSequences, ReadsMovesAndRefusesTheRest) {
    struct Good {
        std::string text;
        std::vector<int32_t> moves;
    };
    // Squares count from a1 = 0 along the rows, so f5 is 4 x 8 + 5 = 37. Case and spaces do not
    // matter, and a pass may be written short or in full.
    const std::vector<Good> good = {
        {"f5d6c3", {37, 43, 18}},
        {" F5 d6  C3 ", {37, 43, 18}},
        {"f5 pa d6 PASS", {37, PASS, 43, PASS}},
    };
    for (const Good& c : good) {
        const Parsed<std::vector<int32_t>> parsed = ParseMoveSequence(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
        EXPECT_EQ(parsed.value(), c.moves) << c.text;
        // Whatever parses must also be recognised as a move sequence.
        EXPECT_TRUE(LooksLikeMoveSequence(c.text)) << c.text;
    }
    struct Bad {
        std::string text;
        std::string message;
    };
    // Moves and characters are counted from 1, spaces included, which puts the 'd' of "f5 d" at
    // character 4. An overlong word is quoted cut short, and blank text is an error rather than an
    // empty list.
    const std::vector<Bad> bad = {
        {"f5i9", "move 2 ('i9' at character 3) is not a square a1..h8 or a pass"},
        {"f5 d", "move 2 ('d' at character 4) is not"},
        {"f5" + std::string(500, 'z'),
         "move 2 ('zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...' at character 3)"},
        {"   ", "no moves given"},
    };
    for (const Bad& c : bad) {
        const Parsed<std::vector<int32_t>> parsed = ParseMoveSequence(c.text);
        ASSERT_FALSE(parsed.ok()) << c.text;
        // A substring match, so an expected text may give just part of the message.
        EXPECT_NE(parsed.error().find(c.message), std::string::npos) << parsed.error();
    }
    // Positions start with a board character, which no column letter is.
    for (const std::string position : {"X---", "---", "*O", "O-X", ".", "0"}) {
        EXPECT_FALSE(LooksLikeMoveSequence(position)) << position;
    }
}

TEST(CliScoreTexts, SayWhoseViewAndWhatAWipeOutIs) {
    struct Case {
        int32_t score;
        ScoreScale scale;
        std::string text;
    };
    // A disc score beyond 64 either way is a wipe-out, the excess being the empty squares: 88 = 64
    // + 24. Exactly 64 gets no such note. Among evaluation units, 70000 reads as 70 decided discs,
    // while 12 stays in units. A missing score overrides the scale.
    const std::vector<Case> cases = {
        {-2, ScoreScale::ExactDiscs, "-2 discs for White"},
        {12, ScoreScale::EvaluationUnits, "+12 units for White"},
        {1, ScoreScale::WinLossDraw, "win for White"},
        {88, ScoreScale::ExactDiscs, "+88 discs for White: a wipe-out, 64 + 24 empty squares"},
        {-65, ScoreScale::ExactDiscs, "-65 discs for White: a wipe-out, 64 + 1 empty square"},
        {64, ScoreScale::ExactDiscs, "+64 discs for White"},
        {70000, ScoreScale::EvaluationUnits,
         "+70 discs (decided) for White: a wipe-out, 64 + 6 empty squares"},
        {NO_SCORE, ScoreScale::ExactDiscs, "no score"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScoreFor(c.score, c.scale, "White"), c.text);

    // 40 black discs against none: the 24 empty squares make the result 64-0, while the engine's
    // measure adds them on top of 64.
    BoardBytes board{};
    for (int32_t square = 0; square < 40; ++square)
        board[square] = BLACK;
    EXPECT_EQ(FinishedGameText(board),
              "Black wins 64-0 (40-0 on the board, the 24 empty squares to the winner; the "
              "engine's measure: 64 + 24 empty squares = 88, a wipe-out)");
    // Now 12 white discs and 12 empty squares: the winner's result grows to 40 + 12 = 52, but the
    // engine's measure stays at the disc difference, 40 - 12 = 28.
    for (int32_t square = 40; square < 64; ++square)
        board[square] = square < 52 ? WHITE : 0;
    EXPECT_EQ(FinishedGameText(board),
              "Black wins 52-12 (40-12 on the board, the 12 empty squares to the winner; the "
              "engine's measure: +28 for Black)");
    // A full board split evenly has no winner and no empty squares to award.
    board.fill(WHITE);
    for (int32_t square = 0; square < 32; ++square)
        board[square] = BLACK;
    EXPECT_EQ(FinishedGameText(board), "Draw, 32-32");
}

}  // namespace
}  // namespace orvane::cli
