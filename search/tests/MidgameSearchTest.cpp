#include "search/MidgameSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "search/Scores.h"
#include "search/tests/BoardText.h"
#include "search/tests/SearchHarness.h"
#include "search/tests/SearchReference.h"

namespace orvane {
namespace {

using namespace orvane::testing;

using MidgameSearchTest = SearchTest;

// Positions from every stage of random games, passes and finished games included.
std::vector<Position> GamePositions(uint32_t seed, int32_t count) {
    std::mt19937 rng(seed);
    std::vector<Position> positions;
    for (int32_t i = 0; i < count; ++i)
        positions.push_back(RandomPosition(rng, 4 + i % 58));
    return positions;
}

TEST_F(MidgameSearchTest, FullWindowEqualsPlainNegamax) {
    for (const NodeForm form : FormsThatRunHere()) {
        const ChosenForm chosen(form);
        for (const Position& position : GamePositions(11, 160)) {
            for (int32_t depth = 1; depth <= 4; ++depth) {
                const std::optional<int32_t> expected =
                    NegamaxMidgame(position.board, position.side, depth);
                const SearchResult result = RunMidgame(position.board, position.side,
                                                       -MIDGAME_WINDOW, MIDGAME_WINDOW, depth);
                EXPECT_EQ(result.score, expected.value_or(NO_MOVES))
                    << "depth " << depth << " empties " << CountEmptiesOf(position.board.data());
            }
        }
    }
}

// The strongest check: scores and node counts agree with the rules written out again,
// for the full window, null windows around the true value, and random narrow windows.
void ExpectSameScoresAndNodesAsSecondImplementation() {
    std::mt19937 rng(12);
    std::uniform_int_distribution<int32_t> offset(-40, 40);
    for (const Position& position : GamePositions(13, 120)) {
        const std::vector<int32_t> squares = EmptySquares(position.board);
        for (int32_t depth = 1; depth <= 5; ++depth) {
            int64_t fullNodes = 0;
            const int32_t value = ProbingMidgame(position.board, squares, position.side,
                                                 -MIDGAME_WINDOW, MIDGAME_WINDOW, depth, fullNodes);
            const int32_t centre = value == NO_MOVES ? 0 : value;
            const int32_t low = centre + offset(rng);
            const std::vector<std::pair<int32_t, int32_t>> windows = {
                {-MIDGAME_WINDOW, MIDGAME_WINDOW},
                {centre - 1, centre},
                {centre, centre + 1},
                {centre - 2, centre - 1},
                {low, low + 1},
                {low, low + 1 + (offset(rng) & 31)},
            };
            for (const auto& [alpha, beta] : windows) {
                int64_t nodes = 0;
                const int32_t expected = ProbingMidgame(position.board, squares, position.side,
                                                        alpha, beta, depth, nodes);
                const SearchResult result =
                    RunMidgame(position.board, position.side, alpha, beta, depth);
                EXPECT_EQ(result.score, expected)
                    << "depth " << depth << " window " << alpha << ".." << beta;
                EXPECT_EQ(result.nodes, nodes)
                    << "depth " << depth << " window " << alpha << ".." << beta;
            }
        }
    }
}

TEST_F(MidgameSearchTest, SameScoresAndNodesAsSecondImplementation) {
    for (const NodeForm form : FormsThatRunHere()) {
        const ChosenForm chosen(form);
        ExpectSameScoresAndNodesAsSecondImplementation();
    }
}

// Tiny positions whose results and node counts are counted by hand.
struct HandCase {
    const char* name;
    const char* board;
    Side side;
    int32_t alpha;
    int32_t beta;
    int32_t depth;
    int32_t score;
    int32_t nodes;
};

// Row 0 reads "-OX", every other square but the last three is X: X's only move is
// square 0, which takes O's last disc with three squares still empty.
constexpr const char* WIPE_OUT_BOARD =
    "-OXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXX---";

int32_t EvaluateAfter(const char* board, Side side, int32_t square) {
    return Evaluate(Played(BoardFromText(board), side, square)->data(), side);
}

TEST_F(MidgameSearchTest, HandCountedPositions) {
    const std::vector<HandCase> cases = {
        {"wipe-out with 3 empty scores (64 + 3) x 1000", WIPE_OUT_BOARD, 1, -MIDGAME_WINDOW,
         MIDGAME_WINDOW, 2, 67000, 1},
        {"a move that ends the game at depth 1 is evaluated", WIPE_OUT_BOARD, 1, -MIDGAME_WINDOW,
         MIDGAME_WINDOW, 1, EvaluateAfter(WIPE_OUT_BOARD, 1, 0), 1},
        {"the wiped-out side has no move", WIPE_OUT_BOARD, -1, -MIDGAME_WINDOW, MIDGAME_WINDOW, 3,
         NO_MOVES, 0},
        {"a game ended 34 to 29 scores 5000", CLOSING_BOARD, 1, -MIDGAME_WINDOW, MIDGAME_WINDOW, 4,
         5000, 1},
        {"fail low returns exactly alpha", CLOSING_BOARD, 1, 6000, 7000, 4, 6000, 1},
        {"fail high returns the cut-off score", CLOSING_BOARD, 1, 10, 11, 2, 5000, 1},
        {"a full board has no move", FULL_BOARD, 1, -MIDGAME_WINDOW, MIDGAME_WINDOW, 2, NO_MOVES,
         0},
    };
    for (const HandCase& c : cases) {
        const SearchResult result =
            RunMidgame(BoardFromText(c.board), c.side, c.alpha, c.beta, c.depth);
        EXPECT_EQ(result.score, c.score) << c.name;
        EXPECT_EQ(result.nodes, c.nodes) << c.name;
    }
}

// O to move, 9 empty squares. Its first move in list order, on 56, leaves X without a
// reply, so O plays on from there. With the window (65, 128000) O's null-window search
// after the pass lands strictly inside, and the re-search starts from that result;
// started from alpha it would cost a different number of nodes.
constexpr const char* PASS_RE_SEARCH_BOARD =
    "X-X-----"
    "XXXXXXXO"
    "XXXOOXXO"
    "XXOXXOXO"
    "-XOXXOXO"
    "XXXXOOOO"
    "-XXXXOOO"
    "-XXXOOOO";

TEST_F(MidgameSearchTest, ReSearchAfterAPassStartsFromTheNullWindowResult) {
    const BoardArray board = BoardFromText(PASS_RE_SEARCH_BOARD);
    const Side side = -1;
    const int32_t alpha = 65;
    const int32_t depth = 3;
    const std::vector<int32_t> squares = EmptySquares(board);

    // The position shows the rule: the first move forces the pass, the null-window search
    // after it lands inside the window, and the re-search's cost depends on its lower end.
    const auto first = std::find_if(squares.begin(), squares.end(), [&](int32_t square) {
        return Played(board, side, square).has_value();
    });
    ASSERT_EQ(*first, 56);
    const BoardArray child = *Played(board, side, 56);
    ASSERT_TRUE(LegalMoves(child, -side).empty());
    int64_t unused = 0;
    const int32_t again = ProbingMidgame(child, squares, side, alpha, alpha + 1, depth - 1, unused);
    ASSERT_GT(again, alpha);
    ASSERT_LT(again, MIDGAME_WINDOW);
    int64_t fromResult = 0;
    int64_t fromAlpha = 0;
    ProbingMidgame(child, squares, side, again, MIDGAME_WINDOW, depth - 1, fromResult);
    ProbingMidgame(child, squares, side, alpha, MIDGAME_WINDOW, depth - 1, fromAlpha);
    ASSERT_NE(fromResult, fromAlpha);

    int64_t nodes = 0;
    const int32_t expected =
        ProbingMidgame(board, squares, side, alpha, MIDGAME_WINDOW, depth, nodes);
    const SearchResult result = RunMidgame(board, side, alpha, MIDGAME_WINDOW, depth);
    EXPECT_EQ(result.score, expected);
    EXPECT_EQ(result.nodes, nodes);
}

}  // namespace
}  // namespace orvane
