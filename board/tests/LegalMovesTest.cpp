#include "board/LegalMoves.h"

#include <gtest/gtest.h>

#include <random>

#include "board/ApplyMove.h"
#include "board/SquarePairs.h"
#include "board/SquarePairsByAvx2.h"
#include "testsupport/RandomPositions.h"

namespace orvane {
namespace {

using testing::BoardArray;

// The legal squares as ApplyMove finds them, one try per empty square.
uint64_t MovesByApplyMove(const BoardArray& board, Side side) {
    uint64_t moves = 0;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (board[square] != 0) continue;
        BoardArray copy = board;
        if (ApplyMove(side, copy.data(), square) > 0) moves |= uint64_t{1} << square;
    }
    return moves;
}

#if defined(ORVANE_SSE2_FORMS)
ORVANE_SSE2_TARGET uint64_t LegalMoveBitsInLanes(DiscMasks discs) {
    return LegalMoveBitsOf(DiscPairsOf(discs));
}
#endif
#if defined(ORVANE_AVX2_FORMS)
ORVANE_AVX2_TARGET uint64_t LegalMoveBitsInAvx2Lanes(DiscMasks discs) {
    return LegalMoveBitsByAvx2(DiscPairsOf(discs));
}
#endif

void ExpectSameMoves(const BoardArray& board) {
    for (const Side side : {1, -1}) {
        const DiscMasks discs = DiscMasksOf(side, board.data());
        for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
            const uint64_t bit = uint64_t{1} << square;
            ASSERT_EQ((discs.own & bit) != 0, board[square] == side) << "square " << square;
            ASSERT_EQ((discs.opponent & bit) != 0, board[square] == -side) << "square " << square;
        }
        ASSERT_EQ(LegalMoveBits(side, board.data()), MovesByApplyMove(board, side))
            << "side " << side;
#if defined(ORVANE_SSE2_FORMS)
        if (ProcessorHasSse2) {
            ASSERT_EQ(LegalMoveBitsInLanes(discs), MovesByApplyMove(board, side))
                << "in lanes, side " << side;
        }
#endif
#if defined(ORVANE_AVX2_FORMS)
        if (NodeFormRunsHere(NodeForm::AVX2_LANES)) {
            ASSERT_EQ(LegalMoveBitsInAvx2Lanes(discs), MovesByApplyMove(board, side))
                << "in lanes by AVX2, side " << side;
        }
#endif
    }
}

TEST(LegalMovesTest, SameSquaresAsApplyMoveInRandomGames) {
    std::mt19937 rng(5150);
    for (int32_t n = 0; n < 6000 && !HasFailure(); ++n) {
        ExpectSameMoves(testing::RandomPosition(rng, n % 64).board);
    }
}

// Boards drawn square by square hold runs along every edge and across every wrap from one
// row into the next, which games seldom reach.
TEST(LegalMovesTest, SameSquaresAsApplyMoveOnArbitraryBoards) {
    std::mt19937 rng(5151);
    std::uniform_int_distribution<int32_t> percent(0, 99);
    for (int32_t n = 0; n < 6000 && !HasFailure(); ++n) {
        const int32_t emptyPercent = 2 + n % 70;
        BoardArray board{};
        for (int8_t& cell : board)
            cell = percent(rng) < emptyPercent ? 0 : (percent(rng) < 50 ? 1 : -1);
        ExpectSameMoves(board);
    }
}

// A run that would continue past a column edge into the next row captures nothing.
TEST(LegalMovesTest, NoRunWrapsIntoTheNextRow) {
    struct Case {
        int32_t own, opponent, empty;
    };
    // Each case: an own disc, the opponent's disc next to it across a row end, and the
    // square beyond that a wrapping run would reach.
    const Case cases[] = {{7, 8, 9},   {8, 7, 6},    {8, 15, 22}, {0, 7, 14},
                          {23, 16, 9}, {48, 55, 62}, {7, 16, 25}, {24, 15, 6}};
    for (const Case& c : cases) {
        BoardArray board{};
        board[c.own] = 1;
        board[c.opponent] = -1;
        EXPECT_EQ(LegalMoveBits(1, board.data()), 0u) << "own " << c.own;
        ExpectSameMoves(board);
    }
}

}  // namespace
}  // namespace orvane
