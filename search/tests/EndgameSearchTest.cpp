#include "search/EndgameSearch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "search/Scores.h"
#include "search/tests/BoardText.h"
#include "search/tests/SearchHarness.h"
#include "search/tests/SearchReference.h"
#include "testsupport/SourceTree.h"

namespace orvane {
namespace {

using namespace orvane::testing;

using EndgameSearchTest = SearchTest;

// Random positions with 1 to `most` empty squares, a few of them with the side to move
// blocked, so that the pass rules are reached at the root too.
std::vector<Position> EndgamePositions(uint32_t seed, int32_t count, int32_t most) {
    std::mt19937 rng(seed);
    std::vector<Position> positions;
    while (static_cast<int32_t>(positions.size()) < count) {
        const int32_t empties = 1 + static_cast<int32_t>(positions.size()) % most;
        const Position position = RandomPositionWithEmpties(rng, empties);
        if (CountEmptiesOf(position.board.data()) == 0) continue;
        positions.push_back(position);
    }
    return positions;
}

TEST(EndgameSearchFormsTest, TheProcessorRunsAFormOfThisBuild) {
    EXPECT_TRUE(BuildHasNodeForm(WidestNodeForm)) << NodeFormName(WidestNodeForm);
    EXPECT_EQ(ChosenNodeForm, WidestNodeForm);
}

TEST_F(EndgameSearchTest, ExactWindowEqualsPlainNegamaxAndWinLossDrawAgreesInSign) {
    for (const NodeForm form : FormsThatRunHere()) {
        const ChosenForm chosen(form);
        for (const Position& position : EndgamePositions(31, 300, 9)) {
            const std::optional<int32_t> expected = NegamaxEndgame(position.board, position.side);
            const SearchResult exact =
                RunEndgame(position.board, position.side, -EXACT_WINDOW, EXACT_WINDOW);
            EXPECT_EQ(exact.score, expected.value_or(NO_MOVES));
            const SearchResult wld =
                RunEndgame(position.board, position.side, -WLD_WINDOW, WLD_WINDOW);
            if (!expected) {
                EXPECT_EQ(wld.score, NO_MOVES);
            } else {
                EXPECT_EQ(Sign(wld.score), Sign(*expected));
                if (wld.score == 0) {
                    EXPECT_EQ(*expected, 0);
                }
            }
        }
    }
}

TEST_F(EndgameSearchTest, SameScoresAndNodesAsSecondImplementation) {
    for (const NodeForm form : FormsThatRunHere()) {
        const ChosenForm chosen(form);
        std::mt19937 rng(32);
        std::uniform_int_distribution<int32_t> offset(-12, 12);
        for (const Position& position : EndgamePositions(33, 200, 11)) {
            int64_t fullNodes = 0;
            const int32_t value = ProbingEndgame(position.board, position.side, -EXACT_WINDOW,
                                                 EXACT_WINDOW, fullNodes);
            const int32_t centre = value == NO_MOVES ? 0 : value;
            const int32_t low = centre + offset(rng);
            const std::vector<std::pair<int32_t, int32_t>> windows = {
                {-EXACT_WINDOW, EXACT_WINDOW},
                {-WLD_WINDOW, WLD_WINDOW},
                {centre - 1, centre},
                {centre, centre + 1},
                {low, low + 1},
                {low, low + 3},
            };
            for (const auto& [alpha, beta] : windows) {
                int64_t nodes = 0;
                const int32_t expected =
                    ProbingEndgame(position.board, position.side, alpha, beta, nodes);
                const SearchResult result = RunEndgame(position.board, position.side, alpha, beta);
                EXPECT_EQ(result.score, expected) << "window " << alpha << ".." << beta;
                EXPECT_EQ(result.nodes, nodes) << "window " << alpha << ".." << beta;
            }
        }
    }
}

struct HandCase {
    const char* name;
    const char* board;
    Side side;
    int32_t alpha;
    int32_t beta;
    int32_t score;
    int32_t nodes;
};

// X (29 discs against 34) plays the last square, 0, and flips 1, 2 and 3: the balance
// goes from -5 to -5 + 2 x 3 + 1 = 2. O has no move there.
constexpr const char* LAST_SQUARE_BOARD =
    "-OOOXXXX"
    "XXOOOOOO"
    "XOXOOOOO"
    "XOOXOOOO"
    "XOOOXOOO"
    "XOOOOXXX"
    "XXXXXXXX"
    "XXXXOOOX";

// X's only move, on 0, takes O's last disc with one square (63) left: 64 + 1.
constexpr const char* WIPE_OUT_ONE_LEFT_BOARD =
    "-OXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXX-";

// Five squares empty; X's only move, on 0, takes O's last disc: 64 + 4.
constexpr const char* WIPE_OUT_FOUR_LEFT_BOARD =
    "-OXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXX----";

// Five squares empty; X's only move, on 0, flips 1. O keeps its corner disc on 63 but
// neither side can play on 24, 25, 32 or 33: 59 discs to 1 score 58.
constexpr const char* BLOCKED_FOUR_LEFT_BOARD =
    "-OXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "--XXXXXX"
    "--XXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXO";

// Two squares left, 7 and 55, each a move for both sides in turn. X's 7 (first in the
// order) leaves O the last square: probe and re-search, 1 + 1 + 1 nodes, -4. X's 55
// then scores +4 > -4: its probe and re-search make 1 + 1 + 1 more. Value 4, 6 nodes.
constexpr const char* TWO_LEFT_BOTH_EXACT_BOARD =
    "XXXOOOO-"
    "XXXXXXOX"
    "XOXOXOOO"
    "XOXXOOOX"
    "XXOOXOOX"
    "XXOXOXOX"
    "OOOOXOO-"
    "OOOOOOOX";

// Two squares left, 47 and 22. X's 47 scores -12 (3 nodes as above); X's 22 scores -24,
// at most alpha, so its probe is not searched again: 2 nodes. Value -12, 5 nodes.
constexpr const char* TWO_LEFT_SECOND_FAILS_LOW_BOARD =
    "OOOOOOOO"
    "OOXXOOOX"
    "OXOXXO-X"
    "OXOOXXXX"
    "OOOOXXXX"
    "OOOXOXO-"
    "OOXXXOOO"
    "OOOXXXXX";

TEST_F(EndgameSearchTest, HandCountedPositions) {
    const std::vector<HandCase> cases = {
        {"the last square is scored whatever the window (below it)", LAST_SQUARE_BOARD, 1, 10, 11,
         2, 1},
        {"the last square is scored whatever the window (above it)", LAST_SQUARE_BOARD, 1,
         -EXACT_WINDOW, -EXACT_WINDOW + 1, 2, 1},
        {"a last square the side cannot take", LAST_SQUARE_BOARD, -1, -EXACT_WINDOW, EXACT_WINDOW,
         NO_MOVES, 0},
        {"both blocked: own balance, the empty square counting for nobody", CLOSING_BOARD, 1,
         -EXACT_WINDOW, EXACT_WINDOW, 5, 1},
        {"both blocked after a wipe-out with one square left", WIPE_OUT_ONE_LEFT_BOARD, 1,
         -EXACT_WINDOW, EXACT_WINDOW, 65, 1},
        {"both blocked after a wipe-out with four squares left", WIPE_OUT_FOUR_LEFT_BOARD, 1,
         -EXACT_WINDOW, EXACT_WINDOW, 68, 1},
        {"both blocked with four squares left and the opponent on the board",
         BLOCKED_FOUR_LEFT_BOARD, 1, -EXACT_WINDOW, EXACT_WINDOW, 58, 1},
        {"two squares, both moves searched again", TWO_LEFT_BOTH_EXACT_BOARD, 1, -EXACT_WINDOW,
         EXACT_WINDOW, 4, 6},
        {"two squares, the second move fails low", TWO_LEFT_SECOND_FAILS_LOW_BOARD, 1,
         -EXACT_WINDOW, EXACT_WINDOW, -12, 5},
        {"an empty list has no move", FULL_BOARD, 1, -EXACT_WINDOW, EXACT_WINDOW, NO_MOVES, 0},
    };
    for (const HandCase& c : cases) {
        const SearchResult result = RunEndgame(BoardFromText(c.board), c.side, c.alpha, c.beta);
        EXPECT_EQ(result.score, c.score) << c.name;
        EXPECT_EQ(result.nodes, c.nodes) << c.name;
    }
}

// ---- Known values ------------------------------------------------------------------

struct KnownPosition {
    BoardArray board;
    Side side;
    int32_t score;
    std::string text;
};

// Reads "BOARD SIDE SCORE" lines (64 characters X/O/-, X or O, the exact final disc
// difference for the side to move); '#' starts a comment, on a line or after the fields.
std::vector<KnownPosition> ReadKnownPositions(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot open " << path;
    std::vector<KnownPosition> positions;
    std::string line;
    for (int32_t number = 1; std::getline(file, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string board;
        std::string side;
        int32_t score = 0;
        if (!(fields >> board)) continue;
        if (!(fields >> side >> score) || board.size() != BOARD_SQUARES ||
            (side != "X" && side != "O")) {
            ADD_FAILURE() << path << ":" << number << ": expected \"BOARD SIDE SCORE\"";
            continue;
        }
        positions.push_back({BoardFromText(board), side == "X" ? 1 : -1, score, board});
    }
    return positions;
}

TEST_F(EndgameSearchTest, KnownValuesOfLateMidgamePositions) {
    const std::vector<KnownPosition> positions =
        ReadKnownPositions(SourcePath("data/endgame_positions.txt"));
    ASSERT_GE(positions.size(), 5u);
    for (const KnownPosition& known : positions) {
        const int32_t empties = CountEmptiesOf(known.board.data());
        EXPECT_GE(empties, 14) << known.text;
        const SearchResult exact = RunEndgame(known.board, known.side, -EXACT_WINDOW, EXACT_WINDOW);
        EXPECT_EQ(exact.score, known.score) << known.text;
        const SearchResult wld = RunEndgame(known.board, known.side, -WLD_WINDOW, WLD_WINDOW);
        EXPECT_EQ(Sign(wld.score), Sign(known.score)) << known.text;
    }
}

}  // namespace
}  // namespace orvane
