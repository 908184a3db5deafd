/*
 * Checks the board evaluation at three depths: listed positions with known scores, sampled boards
 * scored against a reference, and the table entries of the vector forms pattern by pattern. The
 * fixture fills the shared pattern tables before the first test, and the tests then just read
 * them. Two more tests need no expected scores: swapping colours must negate the result, and
 * turning or mirroring the board must leave it unchanged. The SSE2 and AVX2 forms run after a
 * check of the processor.
 */
#include "eval/Evaluate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/TargetForms.h"
#include "eval/EvaluateCellByCell.h"
#include "eval/EvaluateInAvx2.h"
#include "eval/EvaluateInLanes.h"
#include "eval/PatternList.h"
#include "eval/PatternTables.h"
#include "eval/tests/ReferenceEvaluation.h"
#include "testsupport/RandomPositions.h"

namespace orvane {
namespace {

using testing::BoardArray;

#if defined(ORVANE_AVX2_FORMS)
// Whether the AVX2 form may run: the processor has AVX2 and the system saves its registers.
bool ProcessorHasAvx2() {
    // Fills the processor data that the next call reads. This matters if the function ever runs
    // before static constructors; repeating it does no harm.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

class EvaluateTest : public ::testing::Test {
  protected:
    // Runs once, ahead of the suite's first test. Until then the tables hold zeros, every score
    // would be 0, and the colour-swap and symmetry tests would pass without testing anything.
    static void SetUpTestSuite() { BuildPatternTables(); }
};

// Boards from random games, and boards with every square drawn at random, which reach
// configurations that games rarely do (isolated discs, empty squares next to full lines).
std::vector<BoardArray> SampleBoards() {
    // A fixed seed gives the same boards on each run of a build, so a failure can be reproduced.
    std::mt19937 rng(20240611);
    std::vector<BoardArray> boards;
    for (int32_t i = 0; i < 1500; ++i) {
        boards.push_back(testing::RandomPosition(rng, i % 61).board);
    }
    std::uniform_int_distribution<int32_t> cell(-1, 1);
    for (int32_t i = 0; i < 1500; ++i) {
        BoardArray board;
        for (int8_t& square : board)
            square = static_cast<int8_t>(cell(rng));
        boards.push_back(board);
    }
    return boards;
}

// Starts from an empty board; if a square is listed twice, the later disc wins.
BoardArray BoardWith(std::vector<std::pair<int32_t, int8_t>> discs) {
    BoardArray board{};
    for (const auto& [square, disc] : discs)
        board[square] = disc;
    return board;
}

TEST_F(EvaluateTest, ListedPositions) {
    BoardArray full;
    full.fill(1);
    struct Case {
        std::string name;
        BoardArray board;
        int32_t expectedForPlusOne;
    };
    // The lone corner disc scores 2 in its corner block plus 4 in each of the two edges through
    // it, 10 in all. The full board scores 4 x 2 for the corners and 4 x 32 for the edges, 136,
    // while the inner lines give 0 for want of an empty cell.
    const Case cases[] = {
        {"empty board", BoardArray{}, 0},
        {"initial position", testing::InitialBoard(), 0},
        {"lone corner disc", BoardWith({{0, 1}}), 10},
        {"lone disc diagonal to a corner", BoardWith({{9, 1}}), -9},
        {"lone disc beside a corner", BoardWith({{1, 1}}), -4},
        {"board full of +1", full, 136},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Evaluate(c.board.data(), 1), c.expectedForPlusOne) << c.name;
        EXPECT_EQ(Evaluate(c.board.data(), -1), -c.expectedForPlusOne) << c.name;
    }
}

TEST_F(EvaluateTest, MatchesTheRulesAppliedToEachGroup) {
    // Stops the test here if the reference does not cover as many groups as PATTERNS lists.
    ASSERT_EQ(testing::ReferenceGroups().size(), 28u);
    for (const BoardArray& board : SampleBoards()) {
        for (const Side side : {1, -1}) {
            ASSERT_EQ(Evaluate(board.data(), side), testing::ReferenceEvaluate(board.data(), side))
                << "side " << side;
        }
    }
}

// Calls the forms by name, so they are checked whichever one Evaluate picks on this machine.
TEST_F(EvaluateTest, EachFormMatchesTheRulesAppliedToEachGroup) {
    for (const BoardArray& board : SampleBoards()) {
        for (const Side side : {1, -1}) {
            const int32_t expected = testing::ReferenceEvaluate(board.data(), side);
            ASSERT_EQ(EvaluateCellByCell(board.data(), side), expected) << "side " << side;
#if defined(ORVANE_SSE2_FORMS)
            // Executing SSE2 instructions on a processor without them would end the whole test
            // program, not just fail this case.
            if (ProcessorHasSse2) {
                ASSERT_EQ(EvaluateInLanes(board.data(), side), expected) << "side " << side;
            }
#endif
#if defined(ORVANE_AVX2_FORMS)
            if (ProcessorHasAvx2()) {
                ASSERT_EQ(EvaluateInAvx2(board.data(), side), expected) << "side " << side;
            }
#endif
        }
    }
}

#if defined(ORVANE_SSE2_FORMS)
// A pattern's index written out: the sum of its cells times their weights.
int32_t PlainIndex(const Pattern& pattern, const BoardArray& board) {
    int32_t index = 0;
    for (int32_t k = 0; k < PatternCells[pattern.table]; ++k)
        index += board[pattern.squares[k]] * PatternWeight[k];
    return index;
}

// Every index the lanes form computes, not only the sum of the values they select:
// boards with a single disc show each weight on its own, random boards every mix.
TEST_F(EvaluateTest, LanesFormComputesEveryPatternIndex) {
    if (!ProcessorHasSse2) GTEST_SKIP() << "the processor has no SSE2";
    std::vector<BoardArray> boards;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        for (const int8_t disc : {1, -1}) {
            BoardArray board{};
            board[square] = disc;
            boards.push_back(board);
        }
    }
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int32_t> percent(0, 99);
    for (int32_t n = 0; n < 100000; ++n) {
        // Runs through 0 to 100: at 0 no draw is below it and the board is full, at 100 every draw
        // is and the board is empty.
        const int32_t emptyPercent = n % 101;
        BoardArray board{};
        for (int8_t& cell : board)
            cell = percent(rng) < emptyPercent ? 0 : (percent(rng) < 50 ? 1 : -1);
        boards.push_back(board);
    }
    for (const BoardArray& board : boards) {
        in_lanes::LaneEntries entries;
        in_lanes::ComputeEntries(board.data(), entries);
        // Compares just the lanes that hold a pattern. Rows 1 and 6 have none in the list, so
        // lanes 1 and 6 of ROWS go unchecked.
        for (std::size_t p = 0; p < PATTERNS.size(); ++p) {
            const in_lanes::Placement at = in_lanes::PLACEMENTS[p];
            // A lone +1 on square 9 is cell 3 of the first corner block, so its index is 64 and
            // the entry at CORNERS lane 0 must be 13654 + 64 = 13718.
            ASSERT_EQ(entries[at.group][at.lane],
                      PATTERN_TABLE_CENTRE + PlainIndex(PATTERNS[p], board))
                << "pattern " << p;
        }
        // With the entries proven, this covers the remaining step: reading each value from the
        // right table and applying the side.
        for (const Side side : {1, -1}) {
            ASSERT_EQ(EvaluateInLanes(board.data(), side), EvaluateCellByCell(board.data(), side));
        }
#if defined(ORVANE_AVX2_FORMS)
        // The AVX2 form writes the same entries, two rows to a register.
        if (ProcessorHasAvx2()) {
            in_lanes::LaneEntries wide;
            in_avx2::ComputeEntries(board.data(), wide);
            for (std::size_t p = 0; p < PATTERNS.size(); ++p) {
                const in_lanes::Placement at = in_lanes::PLACEMENTS[p];
                ASSERT_EQ(wide[at.group][at.lane], entries[at.group][at.lane]) << "pattern " << p;
            }
        }
#endif
    }
}
#endif

#if defined(ORVANE_WASM_SIMD_FORMS)
// A board held in four values, as the midgame's last ply holds the board after a move,
// evaluates as the same board in memory.
TEST_F(EvaluateTest, BoardInFourValuesEvaluatesAsInMemory) {
    for (const BoardArray& board : SampleBoards()) {
        // Each load takes 16 bytes, two rows, and needs no alignment of the board.
        const v128_t rows01 = wasm_v128_load(board.data());
        const v128_t rows23 = wasm_v128_load(board.data() + 16);
        const v128_t rows45 = wasm_v128_load(board.data() + 32);
        const v128_t rows67 = wasm_v128_load(board.data() + 48);
        for (const Side side : {1, -1}) {
            const int32_t score = EvaluateInLanes(rows01, rows23, rows45, rows67, side);
            ASSERT_EQ(score, Evaluate(board.data(), side));
            ASSERT_EQ(score, EvaluateCellByCell(board.data(), side));
        }
    }
}
#endif

// Negating the cells negates each index, and each rule is odd: an edge with a +1 wall on its six
// inner squares scores 11, a -1 wall -11.
TEST_F(EvaluateTest, SwappingColoursNegates) {
    for (const BoardArray& board : SampleBoards()) {
        BoardArray swapped = board;
        for (int8_t& square : swapped)
            square = static_cast<int8_t>(-square);
        for (const Side side : {1, -1}) {
            ASSERT_EQ(Evaluate(swapped.data(), side), -Evaluate(board.data(), side));
        }
    }
}

// The eight symmetries of the square, as maps of (row, column).
int32_t MapSquare(int32_t symmetry, int32_t square) {
    const int32_t r = square / 8;
    const int32_t c = square % 8;
    // Entry 0 is the identity. Entry 1 takes square 1, at row 0 and column 1, to row 1 and column
    // 7, square 15.
    const std::pair<int32_t, int32_t> mapped[8] = {
        {r, c},     {c, 7 - r}, {7 - r, 7 - c}, {7 - c, r},      // rotations
        {r, 7 - c}, {7 - r, c}, {c, r},         {7 - c, 7 - r},  // reflections
    };
    return mapped[symmetry].first * 8 + mapped[symmetry].second;
}

// Holds because the pattern list maps onto itself and the rules ignore direction: a corner block
// weighs its two edge neighbours alike, and edges and lines are read from both ends.
TEST_F(EvaluateTest, UnchangedUnderTheBoardsSymmetries) {
    for (const BoardArray& board : SampleBoards()) {
        const int32_t score = Evaluate(board.data(), 1);
        for (int32_t symmetry = 1; symmetry < 8; ++symmetry) {
            BoardArray image{};
            for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
                // Each map is one-to-one, so every square of the image is written exactly once.
                image[MapSquare(symmetry, square)] = board[square];
            }
            ASSERT_EQ(Evaluate(image.data(), 1), score) << "symmetry " << symmetry;
        }
    }
}

}  // namespace
}  // namespace orvane
