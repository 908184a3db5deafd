// Whole thinks compared write by write with the root driver written out plainly
// (RootDriverReference.h), and the cases of the root's rules that a comparison over random
// positions rarely reaches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/Scores.h"
#include "search/Think.h"
#include "search/tests/BoardText.h"
#include "search/tests/RootDriverReference.h"
#include "search/tests/SearchHarness.h"
#include "search/tests/SearchReference.h"
#include "search/tests/ThinkHarness.h"

namespace orvane {
namespace {

using namespace orvane::testing;

using ThinkDriverTest = SearchTest;

// The clock of the table's thinks, so that each think shuffles from a seed of its own.
uint32_t thinkSeed = TEST_CLOCK;
uint32_t SeedClock() {
    return thinkSeed;
}

std::string Describe(const BoardArray& board, Side side, int32_t level, uint32_t seed) {
    std::ostringstream out;
    out << "level " << level << ", seed " << seed << ", side " << side << ", board \""
        << BoardToText(board) << "\"";
    return out.str();
}

// Positions from random games with exactly `empties` empty squares whose side to move has
// between `fewest` and `most` legal moves.
std::vector<Position> FindPositions(uint32_t seed, int32_t empties, size_t fewest, size_t most,
                                    size_t wanted) {
    std::mt19937 rng(seed);
    std::vector<Position> positions;
    for (int32_t attempt = 0; attempt < 200000 && positions.size() < wanted; ++attempt) {
        const Position position = RandomPositionWithEmpties(rng, empties);
        if (CountEmptiesOf(position.board.data()) != empties) continue;
        const size_t moves = LegalMoves(position.board, position.side).size();
        if (moves >= fewest && moves <= most) positions.push_back(position);
    }
    EXPECT_EQ(positions.size(), wanted) << "positions with " << empties << " empty squares";
    return positions;
}

// ---- Whole thinks against the plain driver -------------------------------------------

struct ThinkRow {
    const char* name;
    std::vector<int32_t> levels;
    int32_t fewestEmpties;
    int32_t mostEmpties;
    int32_t thinks;
};

TEST_F(ThinkDriverTest, WholeThinksAgreeWriteByWriteWithThePlainDriver) {
    const std::vector<ThinkRow> rows = {
        {"midgame, depths 1 to 3", {100, 200, 300}, 10, 40, 240},
        {"midgame, depths 4 and 5", {400, 500}, 7, 14, 100},
        {"midgame, then win/loss/draw", {207, 208, 309, 410}, 6, 10, 200},
        {"midgame, then exact", {310, 412, 511, 610}, 6, 10, 160},
        {"endgame alone, up to 11 empty squares", {3, 5, 7, 9, 11, 12}, 3, 11, 240},
        {"win/loss/draw alone, 13 to 15 empty squares", {15}, 13, 15, 3},
        {"win/loss/draw alone, 12 and 13 empty squares", {13}, 12, 13, 6},
        {"no midgame with as many empty squares as the depth", {1020}, 4, 10, 30},
        {"no phase: depth 0 above the threshold", {0, 5, 7}, 8, 30, 24},
        {"no phase: threshold < empty squares <= depth", {605, 1208}, 6, 12, 24},
        {"negative levels", {-605, -5, -1}, 3, 30, 18},
    };
    uint32_t rowSeed = 1000;
    for (const ThinkRow& row : rows) {
        std::mt19937 rng(++rowSeed);
        int32_t thinks = 0;
        int32_t differing = 0;
        for (int32_t attempt = 0; attempt < 20 * row.thinks && thinks < row.thinks; ++attempt) {
            const int32_t span = row.mostEmpties - row.fewestEmpties + 1;
            const Position position =
                RandomPositionWithEmpties(rng, row.fewestEmpties + attempt % span);
            if (LegalMoves(position.board, position.side).empty()) continue;
            const int32_t level = row.levels[thinks % row.levels.size()];
            thinkSeed = static_cast<uint32_t>(rng());
            ++thinks;
            const ReferenceThink reference =
                ReferenceRootDriver(position.board, position.side, level, thinkSeed);
            const ThinkOutcome outcome = RunThink(position.board, position.side, level, SeedClock);
            const std::string context = std::string(row.name) + ": " +
                                        Describe(position.board, position.side, level, thinkSeed);
            const HostView& last = reference.timeline.back();
            EXPECT_EQ(outcome.record.bestMove, last.bestMove) << context;
            EXPECT_EQ(outcome.record.bestScore, last.bestScore) << context;
            EXPECT_EQ(outcome.record.nodeCount, last.nodeCount) << context;
            EXPECT_EQ(outcome.trace.views, reference.timeline) << context;
            if (outcome.trace.views != reference.timeline && ++differing == 3) break;
        }
        EXPECT_EQ(thinks, row.thinks) << row.name;
    }
}

// ---- The order of the endgame after a midgame ----------------------------------------

// What each root move cost in the counted loop of the phase labelled `label`: the node
// count between one progress write and the next, the last up to the phase's report (its
// first write, bestMove).
std::vector<int64_t> CountedMoveCosts(const std::vector<HostView>& views,
                                      const std::string& label) {
    std::vector<int32_t> counts;
    for (const HostView& view : views) {
        if (view.label == label) counts.push_back(view.nodeCount);
    }
    // The label's own write comes first; the report's three writes and the end of the think
    // come last.
    std::vector<int64_t> costs;
    for (size_t i = 2; i + 3 < counts.size(); ++i)
        costs.push_back(counts[i] - counts[i - 1]);
    return costs;
}

// At level 610 with 8 empty squares six midgame iterations run, all uncounted, and the
// exact solve then takes the root moves in the order that the sixth one sorted them into,
// not in the shuffled order nor in square order. The positions are ones in which the
// three orders cost different node counts move by move.
TEST_F(ThinkDriverTest, EndgameAfterTheMidgameTakesTheOrderOfTheSixthIteration) {
    int32_t checked = 0;
    for (const Position& position : FindPositions(61, 8, 4, 12, 12)) {
        const BoardArray& board = position.board;
        const Side side = position.side;
        const ReferenceThink reference = ReferenceRootDriver(board, side, 610, TEST_CLOCK);
        ASSERT_EQ(reference.phases.size(), 7u);
        const std::vector<int32_t> sixthOrder = SortedByScore(reference.phases[5]);
        const auto costsInOrder = [&](const std::vector<int32_t>& order) {
            return ReferenceEndgamePhase(board, side, order, -EXACT_WINDOW, EXACT_WINDOW).nodes;
        };
        const std::vector<int64_t> expected = costsInOrder(sixthOrder);
        if (expected == costsInOrder(ReferenceShuffledMoves(board, side, TEST_CLOCK)) ||
            expected == costsInOrder(LegalMoves(board, side))) {
            continue;  // the order does not show here
        }
        ++checked;
        const ThinkOutcome outcome = RunThink(board, side, 610);
        std::vector<std::string> labels;
        for (int32_t d = 1; d <= 6; ++d)
            labels.push_back(FormatLabel("STD PS-%d", d));
        labels.push_back("EXT L-8");
        EXPECT_EQ(outcome.trace.labels, labels);
        EXPECT_EQ(CountedMoveCosts(outcome.trace.views, "EXT L-8"), expected)
            << Describe(board, side, 610, TEST_CLOCK);
        // The midgame leaves the progress figure where the first report put it.
        const int32_t moves = static_cast<int32_t>(sixthOrder.size());
        for (const HostView& view : outcome.trace.views) {
            if (view.label.rfind("STD", 0) == 0) {
                EXPECT_EQ(view.progress, 255 / (moves + 2));
            }
        }
    }
    EXPECT_GE(checked, 3);
}

// ---- The first winning move ends the win/loss/draw solve -----------------------------

// Level 605 with 5 or 4 empty squares solves win/loss/draw at once, in shuffled order:
// the first winning move of that order is reported, not the best one nor the first in
// square order, and the progress figure goes from its step straight to 256. The
// positions have two winning moves or more, the first of the shuffle not the first of
// the square order.
TEST_F(ThinkDriverTest, WinLossDrawReportsTheFirstWinningMoveOfTheShuffle) {
    for (int32_t empties : {5, 4}) {
        int32_t checked = 0;
        for (const Position& position : FindPositions(70 + empties, empties, 3, 12, 300)) {
            const BoardArray& board = position.board;
            const Side side = position.side;
            const std::vector<int32_t> shuffled = ReferenceShuffledMoves(board, side, TEST_CLOCK);
            const auto wins = [&](int32_t square) {
                return *EndgameMoveValue(board, side, square) > 0;
            };
            const auto firstWin = std::find_if(shuffled.begin(), shuffled.end(), wins);
            const std::vector<int32_t> ascending = LegalMoves(board, side);
            if (std::count_if(shuffled.begin(), shuffled.end(), wins) < 2 ||
                *firstWin == *std::find_if(ascending.begin(), ascending.end(), wins)) {
                continue;
            }
            if (++checked > 6) break;
            const ThinkOutcome outcome = RunThink(board, side, 605);
            const std::string context = Describe(board, side, 605, TEST_CLOCK);
            EXPECT_EQ(outcome.trace.labels,
                      std::vector<std::string>{FormatLabel("WLD L-%d", empties)})
                << context;
            EXPECT_EQ(outcome.record.bestMove, *firstWin) << context;
            EXPECT_GE(outcome.record.bestScore, 1) << context;
            EXPECT_LE(outcome.record.bestScore, *EndgameMoveValue(board, side, *firstWin))
                << context;
            const int32_t moves = static_cast<int32_t>(shuffled.size());
            std::vector<int32_t> progress = {255 / (moves + 2)};
            for (int32_t k = 0; k <= firstWin - shuffled.begin(); ++k)
                progress.push_back((k + 2) * 255 / (moves + 2));
            progress.push_back(PROGRESS_DONE);
            EXPECT_EQ(outcome.trace.progress, progress) << context;
        }
        EXPECT_GT(checked, 3) << empties << " empty squares";
    }
}

// A win/loss/draw cut-off after a midgame phase: the moves that the cut-off leaves
// unsearched have no score in this phase, so their midgame scores, larger here than the
// winning move's, must not bring one of them to the front.
TEST_F(ThinkDriverTest, CutOffAfterTheMidgameLeavesTheRestWithoutScores) {
    int32_t checked = 0;
    uint32_t seed = 80;
    for (int32_t level : {207, 208, 309}) {
        const int32_t empties = level % 100;
        int32_t checkedAtLevel = 0;
        for (const Position& position : FindPositions(++seed, empties, 3, 12, 30)) {
            if (checkedAtLevel == 4) break;
            const BoardArray& board = position.board;
            const Side side = position.side;
            const ReferenceThink reference = ReferenceRootDriver(board, side, level, TEST_CLOCK);
            const ReferencePhase& midgame = reference.phases[reference.phases.size() - 2];
            const ReferencePhase& solve = reference.phases.back();
            const size_t cutOff = solve.nodes.size() - 1;
            if (cutOff + 1 == solve.order.size()) continue;  // no move left unsearched
            // The highest midgame score among the unsearched moves.
            int32_t staleBest = NO_MOVES;
            for (size_t k = cutOff + 1; k < solve.order.size(); ++k) {
                const size_t at =
                    std::find(midgame.order.begin(), midgame.order.end(), solve.order[k]) -
                    midgame.order.begin();
                staleBest = std::max(staleBest, midgame.scores[at]);
            }
            if (staleBest <= solve.scores[cutOff]) continue;
            ++checked;
            ++checkedAtLevel;
            const ThinkOutcome outcome = RunThink(board, side, level);
            const std::string context = Describe(board, side, level, TEST_CLOCK);
            // The winning move that came first in the midgame's order.
            const std::vector<int32_t> order = SortedByScore(midgame);
            const int32_t firstWin = *std::find_if(order.begin(), order.end(), [&](int32_t square) {
                return *EndgameMoveValue(board, side, square) > 0;
            });
            EXPECT_EQ(outcome.record.bestMove, firstWin) << context;
            EXPECT_GE(outcome.record.bestScore, 1) << context;
            EXPECT_LE(outcome.record.bestScore, *EndgameMoveValue(board, side, firstWin))
                << context;
        }
    }
    EXPECT_EQ(checked, 12);
}

// ---- The first report and the last write ---------------------------------------------

struct ThinkKind {
    const char* name;
    Position position;
    int32_t level;
};

// A think of every kind: each phase alone, the two that follow each other, none, and the
// single legal move.
std::vector<ThinkKind> EveryKindOfThink() {
    return {
        {"one legal move", FindPositions(91, 30, 1, 1, 1)[0], 605},
        {"no phase runs", FindPositions(92, 6, 2, 12, 1)[0], 605},
        {"midgame alone", FindPositions(93, 20, 4, 12, 1)[0], 300},
        {"midgame, then exact", FindPositions(94, 8, 3, 12, 1)[0], 610},
        {"midgame, then win/loss/draw", FindPositions(95, 8, 3, 12, 1)[0], 208},
        {"win/loss/draw alone", FindPositions(96, 5, 3, 12, 1)[0], 605},
        {"exact alone", FindPositions(97, 3, 2, 12, 1)[0], 605},
    };
}

// A host that polls progress with acquire may take its first nonzero figure for "the first
// report is written": by then bestMove, bestScore and updateTime hold this think's first
// report, never what an earlier think left.
TEST_F(ThinkDriverTest, TheFirstReportComesBeforeTheFirstProgressFigure) {
    for (const ThinkKind& c : EveryKindOfThink()) {
        const ThinkOutcome outcome = RunThink(c.position.board, c.position.side, c.level);
        const std::vector<HostView>& views = outcome.trace.views;
        const auto first = std::find_if(views.begin(), views.end(),
                                        [](const HostView& view) { return view.progress != 0; });
        ASSERT_NE(first, views.end()) << c.name;
        const std::vector<int32_t> shuffled =
            ReferenceShuffledMoves(c.position.board, c.position.side, TEST_CLOCK);
        EXPECT_EQ(first->bestMove, shuffled[0]) << c.name;
        EXPECT_EQ(first->bestScore, NO_MOVES) << c.name;
        EXPECT_EQ(first->updateTime, static_cast<int32_t>(TEST_CLOCK)) << c.name;
        EXPECT_EQ(first->progress, 255 / static_cast<int32_t>(shuffled.size() + 2)) << c.name;
    }
}

// The records as they stood when progress turned 256 are the final ones, in every kind of
// think: a host that sees 256 reads the final result.
TEST_F(ThinkDriverTest, ProgressDoneIsTheLastWrite) {
    for (const ThinkKind& c : EveryKindOfThink()) {
        const ThinkOutcome outcome = RunThink(c.position.board, c.position.side, c.level);
        ASSERT_TRUE(outcome.trace.done) << c.name;
        EXPECT_EQ(std::memcmp(&outcome.trace.recordWhenDone, &outcome.record, sizeof(ThinkRecord)),
                  0)
            << c.name;
        EXPECT_EQ(outcome.trace.labelWhenDone, outcome.label) << c.name;
        EXPECT_EQ(outcome.trace.views.back().progress, PROGRESS_DONE) << c.name;
        EXPECT_EQ(
            std::count_if(outcome.trace.views.begin(), outcome.trace.views.end(),
                          [](const HostView& view) { return view.progress == PROGRESS_DONE; }),
            1)
            << c.name;
    }
}

// ---- The root's search after a pass --------------------------------------------------

// O to move, 13 empty squares. After one of O's root moves X has no reply, so O plays on:
// its null-window search lands strictly inside the window, and the re-search that follows
// starts from that result. Started from the root's alpha instead it would cost a
// different number of nodes.
constexpr const char* ROOT_PASS_BOARD =
    "----XXX-"
    "--XXXXXX"
    "-XXXOOOO"
    "XXXXXXOO"
    "-XXOOOO-"
    "OXXOOOXX"
    "-XXXXOOO"
    "-O-XXXXO";

TEST_F(ThinkDriverTest, RootReSearchAfterAPassStartsFromTheNullWindowResult) {
    const BoardArray board = BoardFromText(ROOT_PASS_BOARD);
    const Side side = -1;
    const int32_t level = 300;
    const int32_t below = level / 100 - 1;
    const ReferenceThink reference = ReferenceRootDriver(board, side, level, TEST_CLOCK);

    // The last iteration meets such a move, and there the re-search's lower end matters.
    const ReferencePhase& last = reference.phases.back();
    bool shows = false;
    int32_t alpha = -MIDGAME_WINDOW;
    for (size_t k = 0; k < last.order.size(); ++k) {
        const BoardArray child = *Played(board, side, last.order[k]);
        if (LegalMoves(child, -side).empty() && !LegalMoves(child, side).empty()) {
            const std::vector<int32_t> squares = EmptySquares(child);
            int64_t nodes = 0;
            const int32_t again =
                ProbingMidgame(child, squares, side, alpha, alpha + 1, below, nodes);
            if (alpha < again && again < MIDGAME_WINDOW) {
                int64_t fromResult = 0;
                int64_t fromAlpha = 0;
                ProbingMidgame(child, squares, side, again, MIDGAME_WINDOW, below, fromResult);
                ProbingMidgame(child, squares, side, alpha, MIDGAME_WINDOW, below, fromAlpha);
                shows = shows || fromResult != fromAlpha;
            }
        }
        alpha = std::max(alpha, last.scores[k]);
    }
    ASSERT_TRUE(shows);

    const ThinkOutcome outcome = RunThink(board, side, level);
    EXPECT_EQ(outcome.record.nodeCount, reference.timeline.back().nodeCount);
    EXPECT_EQ(outcome.trace.views, reference.timeline);
}

}  // namespace
}  // namespace orvane
