#include "search/Think.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "board/BoardStack.h"
#include "search/Random.h"
#include "search/Scores.h"
#include "search/StopSignal.h"
#include "search/tests/BoardText.h"
#include "search/tests/SearchHarness.h"
#include "search/tests/SearchReference.h"
#include "search/tests/ThinkHarness.h"

namespace orvane {
namespace {

using namespace orvane::testing;

using ThinkTest = SearchTest;

// The first position of random games from `seed` with exactly `empties` empty squares
// whose side to move has between `fewest` and `most` legal moves. With `blocked` the
// side to move is one that has no move while its opponent has.
Position FindPosition(uint32_t seed, int32_t empties, size_t fewest, size_t most,
                      bool blocked = false) {
    std::mt19937 rng(seed);
    for (int32_t attempt = 0; attempt < 100000; ++attempt) {
        Position position = RandomPositionWithEmpties(rng, empties);
        if (CountEmptiesOf(position.board.data()) != empties) continue;
        if (blocked) {
            position.side = -position.side;
            if (!LegalMoves(position.board, position.side).empty()) continue;
            if (LegalMoves(position.board, -position.side).empty()) continue;
            return position;
        }
        const size_t moves = LegalMoves(position.board, position.side).size();
        if (moves >= fewest && moves <= most) return position;
    }
    ADD_FAILURE() << "no position found for seed " << seed;
    return {InitialBoard(), 1};
}

std::vector<std::string> Labels(const char* format, int32_t from, int32_t to) {
    std::vector<std::string> labels;
    for (int32_t d = from; d <= to; ++d) {
        char label[STATUS_TEXT_BYTES];
        std::snprintf(label, sizeof label, format, d);
        labels.emplace_back(label);
    }
    return labels;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The progress figures before root move k of the counted loop, k = 0 .. moves - 1.
std::vector<int32_t> CountedSteps(int32_t moves) {
    std::vector<int32_t> steps;
    for (int32_t k = 0; k < moves; ++k)
        steps.push_back((k + 2) * 255 / (moves + 2));
    return steps;
}

// How the progress figure moves between the first report and the end.
enum class Progress { Flat, EveryRootMove, UntilCutOff };

// What the reported move and score must be.
enum class Result { FirstShuffledMove, MidgameValue, ExactValue, WinLossDraw };

struct DriverCase {
    const char* name;
    Position position;
    int32_t level;
    std::vector<std::string> labels;
    Progress progress;
    Result result;
};

void ExpectProgress(const DriverCase& c, int32_t moves, const std::vector<int32_t>& seen) {
    ASSERT_GE(seen.size(), 2u) << c.name;
    EXPECT_EQ(seen.front(), 255 / (moves + 2)) << c.name;
    EXPECT_EQ(seen.back(), PROGRESS_DONE) << c.name;
    const std::vector<int32_t> middle(seen.begin() + 1, seen.end() - 1);
    const std::vector<int32_t> steps = CountedSteps(moves);
    switch (c.progress) {
        case Progress::Flat:
            EXPECT_TRUE(middle.empty()) << c.name;
            break;
        case Progress::EveryRootMove:
            EXPECT_EQ(middle, steps) << c.name;
            break;
        case Progress::UntilCutOff:
            ASSERT_FALSE(middle.empty()) << c.name;
            ASSERT_LE(middle.size(), steps.size()) << c.name;
            EXPECT_TRUE(std::equal(middle.begin(), middle.end(), steps.begin())) << c.name;
            break;
    }
}

void ExpectResult(const DriverCase& c, const ThinkOutcome& outcome) {
    const BoardArray& board = c.position.board;
    const Side side = c.position.side;
    const ThinkRecord& record = outcome.record;
    const int32_t depth = c.level / 100;
    switch (c.result) {
        case Result::FirstShuffledMove: {
            const std::vector<int32_t> shuffled = ShuffledRootMoves(board, side, TEST_CLOCK);
            EXPECT_EQ(record.bestMove, shuffled.empty() ? NO_ROOT_MOVE : shuffled[0]) << c.name;
            EXPECT_EQ(record.bestScore, NO_MOVES) << c.name;
            EXPECT_EQ(record.nodeCount, 0) << c.name;
            break;
        }
        case Result::MidgameValue:
            EXPECT_EQ(record.bestScore, NegamaxMidgame(board, side, depth)) << c.name;
            EXPECT_EQ(MidgameMoveValue(board, side, record.bestMove, depth), record.bestScore)
                << c.name;
            break;
        case Result::ExactValue:
            EXPECT_EQ(record.bestScore, NegamaxEndgame(board, side)) << c.name;
            EXPECT_EQ(EndgameMoveValue(board, side, record.bestMove), record.bestScore) << c.name;
            break;
        case Result::WinLossDraw: {
            const int32_t exact = *NegamaxEndgame(board, side);
            const int32_t moveValue = *EndgameMoveValue(board, side, record.bestMove);
            EXPECT_EQ(Sign(record.bestScore), Sign(exact)) << c.name;
            EXPECT_EQ(Sign(moveValue), Sign(exact)) << c.name;
            if (exact >= 0) {
                EXPECT_LE(record.bestScore, moveValue) << c.name;
            }
            break;
        }
    }
}

TEST_F(ThinkTest, LevelsAndPositionsSelectThePhases) {
    const std::vector<std::string> midgameTo6 =
        Concat(Labels("STD PS-%d", 1, 5), Labels("STD LV-%d", 6, 6));
    const std::vector<DriverCase> cases = {
        {"605, 20 empty: six iterations, the last one counted", FindPosition(1, 20, 4, 20), 605,
         midgameTo6, Progress::EveryRootMove, Result::MidgameValue},
        {"605, 7 empty: the same six iterations", FindPosition(2, 7, 3, 20), 605, midgameTo6,
         Progress::EveryRootMove, Result::MidgameValue},
        {"605, 6 empty: no phase runs",
         FindPosition(3, 6, 3, 20),
         605,
         {},
         Progress::Flat,
         Result::FirstShuffledMove},
        {"605, 5 empty: win/loss/draw",
         FindPosition(4, 5, 2, 20),
         605,
         {"WLD L-5"},
         Progress::UntilCutOff,
         Result::WinLossDraw},
        {"605, 4 empty: win/loss/draw",
         FindPosition(5, 4, 2, 20),
         605,
         {"WLD L-4"},
         Progress::UntilCutOff,
         Result::WinLossDraw},
        {"605, 3 empty: exact",
         FindPosition(6, 3, 2, 20),
         605,
         {"EXT L-3"},
         Progress::EveryRootMove,
         Result::ExactValue},
        {"610, 8 empty: six uncounted iterations, then exact", FindPosition(7, 8, 3, 20), 610,
         Concat(Labels("STD PS-%d", 1, 6), {"EXT L-8"}), Progress::EveryRootMove,
         Result::ExactValue},
        {"5, 20 empty: no phase runs",
         FindPosition(8, 20, 3, 20),
         5,
         {},
         Progress::Flat,
         Result::FirstShuffledMove},
        {"5, 5 empty: win/loss/draw without a midgame",
         FindPosition(9, 5, 2, 20),
         5,
         {"WLD L-5"},
         Progress::UntilCutOff,
         Result::WinLossDraw},
        {"a negative level: no phase runs",
         FindPosition(13, 20, 3, 20),
         -605,
         {},
         Progress::Flat,
         Result::FirstShuffledMove},
        {"one legal move",
         FindPosition(10, 30, 1, 1),
         605,
         {"NoBranch"},
         Progress::Flat,
         Result::FirstShuffledMove},
        {"no legal move, midgame levels", FindPosition(11, 20, 0, 0, true), 605, midgameTo6,
         Progress::Flat, Result::FirstShuffledMove},
        {"no legal move, endgame levels",
         FindPosition(12, 4, 0, 0, true),
         605,
         {"WLD L-4"},
         Progress::Flat,
         Result::FirstShuffledMove},
    };
    for (const DriverCase& c : cases) {
        const BoardArray host = c.position.board;
        const ThinkOutcome outcome = RunThink(host, c.position.side, c.level);
        const int32_t moves =
            static_cast<int32_t>(LegalMoves(c.position.board, c.position.side).size());
        EXPECT_EQ(outcome.trace.labels, c.labels) << c.name;
        ExpectProgress(c, moves, outcome.trace.progress);
        ExpectResult(c, outcome);
        // The think leaves the host board and the bottom of the stack as they were.
        EXPECT_EQ(host, c.position.board) << c.name;
        EXPECT_EQ(TopLevel(), 0) << c.name;
        EXPECT_EQ(std::memcmp(BoardStack[0].squares, host.data(), BOARD_SQUARES), 0) << c.name;
    }
}

TEST_F(ThinkTest, ProgressFiguresWithTenRootMoves) {
    const Position position = FindPosition(21, 24, 10, 10);
    const ThinkOutcome outcome = RunThink(position.board, position.side, 300);
    EXPECT_EQ(outcome.trace.progress,
              (std::vector<int32_t>{21, 42, 63, 85, 106, 127, 148, 170, 191, 212, 233, 256}));
}

// A winning move found before the last root move ends the win/loss/draw phase at once:
// the progress figure jumps to 256, fewer root moves are played, and the unsearched
// moves (left with NO_MOVES) sort behind it.
TEST_F(ThinkTest, WinLossDrawStopsAtTheFirstWin) {
    bool found = false;
    for (uint32_t seed = 100; seed < 200 && !found; ++seed) {
        const Position position = FindPosition(seed, 6, 4, 20);
        if (*NegamaxEndgame(position.board, position.side) <= 0) continue;
        const ThinkOutcome outcome = RunThink(position.board, position.side, 7);
        const size_t moves = LegalMoves(position.board, position.side).size();
        if (outcome.trace.progress.size() == moves + 2) continue;  // the win came last
        found = true;
        EXPECT_EQ(outcome.trace.labels, std::vector<std::string>{"WLD L-6"});
        EXPECT_GE(outcome.record.bestScore, 1);
        EXPECT_GT(*EndgameMoveValue(position.board, position.side, outcome.record.bestMove), 0);
        EXPECT_EQ(outcome.trace.progress.back(), PROGRESS_DONE);
    }
    EXPECT_TRUE(found);
}

// All four first moves are worth the same by symmetry: the first of the shuffled list is
// reported, so the choice follows the seed.
template <uint32_t Value>
uint32_t ClockAt() {
    return Value;
}

TEST_F(ThinkTest, TiesGoToTheMoveEarlierInTheList) {
    const BoardArray initial = InitialBoard();
    const std::vector<std::pair<ClockFunction, uint32_t>> clocks = {{ClockAt<1>, 1},
                                                                    {ClockAt<2>, 2},
                                                                    {ClockAt<3>, 3},
                                                                    {ClockAt<77>, 77},
                                                                    {ClockAt<4096>, 4096}};
    std::vector<int32_t> chosen;
    for (const auto& [clock, seed] : clocks) {
        for (int32_t level : {100, 200}) {
            const ThinkOutcome outcome = RunThink(initial, 1, level, clock);
            EXPECT_EQ(outcome.record.bestMove, ShuffledRootMoves(initial, 1, seed)[0])
                << "seed " << seed << " level " << level;
            chosen.push_back(outcome.record.bestMove);
        }
    }
    EXPECT_NE(std::count(chosen.begin(), chosen.end(), chosen[0]), chosen.size())
        << "every seed chose the same move";
}

// Root moves after which the opponent must pass: at depth 1 they are evaluated like any
// other, deeper the root side plays on with the plies left.
TEST_F(ThinkTest, RootMovesThatForceAPassAgreeWithPlainNegamax) {
    std::mt19937 rng(41);
    int32_t found = 0;
    for (int32_t attempt = 0; attempt < 20000 && found < 12; ++attempt) {
        const Position position = RandomPositionWithEmpties(rng, 4 + attempt % 9);
        const std::vector<int32_t> moves = LegalMoves(position.board, position.side);
        if (moves.size() < 2) continue;
        const bool forcesPass = std::any_of(moves.begin(), moves.end(), [&](int32_t square) {
            return LegalMoves(*Played(position.board, position.side, square), -position.side)
                .empty();
        });
        if (!forcesPass) continue;
        ++found;
        const int32_t empties = CountEmptiesOf(position.board.data());
        for (int32_t depth = 1; depth <= std::min(3, empties - 1); ++depth) {
            const ThinkOutcome outcome = RunThink(position.board, position.side, depth * 100);
            EXPECT_EQ(outcome.record.bestScore,
                      NegamaxMidgame(position.board, position.side, depth))
                << "depth " << depth;
        }
        const ThinkOutcome exact = RunThink(position.board, position.side, 99);
        EXPECT_EQ(exact.record.bestScore, NegamaxEndgame(position.board, position.side));
    }
    EXPECT_EQ(found, 12);
}

// X's move on 0 flips 1 and 9, O's last discs, with 8 and 63 still empty: the game is
// over, 64 + 2. X's move on 8 flips only 9; O must pass and X then wipes it out on 0 with
// one square left: 65.
constexpr const char* WIPE_OUT_CHOICE_BOARD =
    "-OXXXXXX"
    "-OXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXX-";

TEST_F(ThinkTest, RootMoveThatEndsTheGameScoresItsFinalScore) {
    const BoardArray board = BoardFromText(WIPE_OUT_CHOICE_BOARD);
    ASSERT_EQ(LegalMoves(board, 1), (std::vector<int32_t>{0, 8}));
    struct Case {
        int32_t level;
        int32_t move;
        int32_t score;
    };
    const int32_t evaluatedBest = std::max(Evaluate(Played(board, 1, 0)->data(), 1),
                                           Evaluate(Played(board, 1, 8)->data(), 1));
    for (const Case& c :
         std::vector<Case>{{100, -1, evaluatedBest}, {200, 0, 66000}, {99, 0, 66}, {3, 0, 66}}) {
        const ThinkOutcome outcome = RunThink(board, 1, c.level);
        if (c.move >= 0) {
            EXPECT_EQ(outcome.record.bestMove, c.move) << "level " << c.level;
        }
        EXPECT_EQ(outcome.record.bestScore, c.score) << "level " << c.level;
    }
}

TEST_F(ThinkTest, MidgameAndEndgameResultsEqualPlainNegamax) {
    std::mt19937 rng(51);
    for (int32_t i = 0; i < 40; ++i) {
        const Position position = RandomPositionWithEmpties(rng, 5 + i % 20);
        if (LegalMoves(position.board, position.side).size() < 2) continue;
        const int32_t empties = CountEmptiesOf(position.board.data());
        const int32_t depth = 1 + i % 4;
        if (empties > depth) {
            const ThinkOutcome outcome = RunThink(position.board, position.side, depth * 100);
            EXPECT_EQ(outcome.record.bestScore,
                      NegamaxMidgame(position.board, position.side, depth));
        }
        if (empties <= 9) {
            const ThinkOutcome outcome = RunThink(position.board, position.side, 300 + empties + 2);
            EXPECT_EQ(outcome.record.bestScore, NegamaxEndgame(position.board, position.side));
        }
    }
}

TEST_F(ThinkTest, SameSeedAndBoardGiveTheSameThink) {
    const Position position = FindPosition(61, 22, 6, 20);
    const ThinkOutcome first = RunThink(position.board, position.side, 512);
    const ThinkOutcome second = RunThink(position.board, position.side, 512);
    EXPECT_EQ(std::memcmp(&first.record, &second.record, sizeof(ThinkRecord)), 0);
    EXPECT_EQ(first.trace.labels, second.trace.labels);
    EXPECT_EQ(first.trace.progress, second.trace.progress);
    EXPECT_EQ(first.record.startTime, 0);  // never written by a think
    EXPECT_EQ(first.record.updateTime, static_cast<int32_t>(TEST_CLOCK));
}

TEST(RandomTest, FirstValuesForSeedOne) {
    SeedRandom(1);
    const std::vector<int32_t> expected = {41, 18467, 6334, 26500, 19169};
    for (int32_t value : expected)
        EXPECT_EQ(NextRandom(), value);
}

// The shuffle draws exactly one value per root move: the generator then stands where
// that many draws from the seed leave it.
TEST_F(ThinkTest, ShuffleDrawsOneValuePerRootMove) {
    const Position position = FindPosition(71, 30, 7, 20);
    const int32_t moves = static_cast<int32_t>(LegalMoves(position.board, position.side).size());
    RunThink(position.board, position.side, 5);  // no phase runs: nothing else draws
    const int32_t next = NextRandom();
    SeedRandom(TEST_CLOCK);
    for (int32_t k = 0; k < moves; ++k)
        NextRandom();
    EXPECT_EQ(next, NextRandom());
}

struct SortCase {
    std::vector<int32_t> scores;
    std::vector<int32_t> expectedOrder;  // indices of the entries, as sorted
};

TEST(SortRootMovesTest, HighestFirstAndStable) {
    const std::vector<SortCase> cases = {
        {{}, {}},
        {{5}, {0}},
        {{1, 2, 3}, {2, 1, 0}},
        {{3, 2, 1}, {0, 1, 2}},
        {{4, 9, 4, 9, 4}, {1, 3, 0, 2, 4}},
        {{NO_MOVES, 7, NO_MOVES, -128000, 7}, {1, 4, 3, 0, 2}},
    };
    for (const SortCase& c : cases) {
        RootMoveList list{};
        list.count = static_cast<int32_t>(c.scores.size());
        for (int32_t i = 0; i < list.count; ++i) {
            list.moves[i] = 10 + i;
            list.scores[i] = c.scores[i];
        }
        SortRootMoves(&list);
        for (int32_t i = 0; i < list.count; ++i) {
            EXPECT_EQ(list.moves[i], 10 + c.expectedOrder[i]);
            EXPECT_EQ(list.scores[i], c.scores[c.expectedOrder[i]]);
        }
    }
}

// ---- Stopping --------------------------------------------------------------------

// The clock is read for the seed, for the first report and for every later report: the
// third read is the report of iteration 1, after which this clock asks the think to stop.
int32_t clockReads = 0;
uint32_t StoppingClock() {
    if (++clockReads == 3) RequestThinkStop();
    return TEST_CLOCK;
}

TEST_F(ThinkTest, StoppedThinkWritesNothingAfterSeeingTheStop) {
    const Position position = FindPosition(81, 24, 6, 20);
    const ThinkOutcome firstIteration = RunThink(position.board, position.side, 100);
    clockReads = 0;
    const ThinkOutcome stopped = RunThink(position.board, position.side, 605, StoppingClock);
    ClearThinkStop();
    const int32_t moves = static_cast<int32_t>(LegalMoves(position.board, position.side).size());
    // Iteration 2 wrote its label, then stopped after its first root move.
    EXPECT_EQ(stopped.trace.labels, (std::vector<std::string>{"STD PS-1", "STD PS-2"}));
    EXPECT_EQ(stopped.trace.progress, std::vector<int32_t>{255 / (moves + 2)});
    EXPECT_EQ(stopped.record.progress, 255 / (moves + 2));
    EXPECT_EQ(stopped.record.bestMove, firstIteration.record.bestMove);
    EXPECT_EQ(stopped.record.bestScore, firstIteration.record.bestScore);
    EXPECT_EQ(stopped.label, "STD PS-2");
    // Iteration 1 played every root move; the stop costs at most one move per level.
    EXPECT_GT(stopped.record.nodeCount, moves);
    // The child's probe and the re-search that its early return provokes each play one.
    EXPECT_LE(stopped.record.nodeCount, moves + 3);
    EXPECT_EQ(TopLevel(), 0);
    // The next think does not depend on the stopped one.
    const ThinkOutcome fresh = RunThink(position.board, position.side, 605);
    const ThinkOutcome again = RunThink(position.board, position.side, 605);
    EXPECT_EQ(std::memcmp(&fresh.record, &again.record, sizeof(ThinkRecord)), 0);
}

// ---- Stack depth -----------------------------------------------------------------

TEST_F(ThinkTest, SearchesNestNoDeeperThanTheirBounds) {
    std::mt19937 rng(91);
    for (int32_t i = 0; i < 30; ++i) {
        const Position position = RandomPositionWithEmpties(rng, 3 + i % 10);
        if (LegalMoves(position.board, position.side).size() < 2) continue;
        const int32_t empties = CountEmptiesOf(position.board.data());
        // A midgame iteration of depth d reaches level d at most.
        const int32_t depth = std::min(empties - 1, 1 + i % 6);
        MarkUpperLevels();
        RunThink(position.board, position.side, depth * 100);
        EXPECT_LE(HighestLevelWritten(), std::max(depth, 1));
        // An endgame solve from E empty squares reaches level max(E, 2) at most.
        MarkUpperLevels();
        RunThink(position.board, position.side, empties);
        EXPECT_LE(HighestLevelWritten(), std::max(empties, 2));
        // A midgame call of depth d on n empty squares holds min(d, n + 1) levels at most.
        for (int32_t callDepth : {2, 6, 12}) {
            MarkUpperLevels();
            RunMidgame(position.board, position.side, -MIDGAME_WINDOW, MIDGAME_WINDOW, callDepth);
            EXPECT_LE(HighestLevelWritten(), 1 + std::min(callDepth, empties + 1));
        }
    }
}

}  // namespace
}  // namespace orvane
