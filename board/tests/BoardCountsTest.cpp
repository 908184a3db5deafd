#include "board/BoardCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>

#include "board/ApplyMove.h"
#include "board/Board.h"
#include "board/BoardStack.h"
#include "testsupport/RandomPositions.h"

namespace orvane {
namespace {

using testing::BoardArray;

// A board with `plus` discs of +1 and `minus` of -1 on shuffled squares, the rest empty.
BoardArray BoardWith(int32_t plus, int32_t minus, std::mt19937& rng) {
    BoardArray board{};
    std::fill(board.begin(), board.begin() + plus, int8_t{1});
    std::fill(board.begin() + plus, board.begin() + plus + minus, int8_t{-1});
    std::shuffle(board.begin(), board.end(), rng);
    return board;
}

int32_t PlainSum(const BoardArray& board) {
    return std::accumulate(board.begin(), board.end(), 0);
}

int32_t PlainEmpties(const BoardArray& board) {
    return static_cast<int32_t>(std::count(board.begin(), board.end(), 0));
}

int32_t PlainFinalScore(const BoardArray& board, Side side) {
    const bool opponentLeft = std::find(board.begin(), board.end(), -side) != board.end();
    return opponentLeft ? side * PlainSum(board) : 64 + PlainEmpties(board);
}

// Every sum from -64 to 64, with every number of empty squares beside it: the byte lanes
// wrap modulo 256 and must still read back the exact signed sum, all +1 and all -1 included.
TEST(BoardCountsTest, DiscBalanceIsThePlainSumForEveryDiscCount) {
    std::mt19937 rng(11);
    for (int32_t plus = 0; plus <= BOARD_SQUARES; ++plus) {
        for (int32_t minus = 0; plus + minus <= BOARD_SQUARES; ++minus) {
            const BoardArray board = BoardWith(plus, minus, rng);
            SetUpBoardStack(board.data());
            for (Side side : {1, -1}) {
                ASSERT_EQ(DiscBalance(side), side * (plus - minus))
                    << "+1 discs " << plus << ", -1 discs " << minus << ", side " << side;
                ASSERT_EQ(DiscBalanceOf(board.data(), side), side * (plus - minus));
            }
            ASSERT_EQ(CountEmpties(), BOARD_SQUARES - plus - minus);
        }
    }
}

TEST(BoardCountsTest, CountsMatchPlainOnesOnPositionsFromRandomGames) {
    std::mt19937 rng(12);
    for (int32_t n = 0; n < 1000; ++n) {
        const testing::Position position = testing::RandomPosition(rng, n % 61);
        SetUpBoardStack(position.board.data());
        ASSERT_EQ(CountEmpties(), PlainEmpties(position.board));
        for (Side side : {1, -1}) {
            ASSERT_EQ(DiscBalance(side), side * PlainSum(position.board));
            ASSERT_EQ(FinalScore(side), PlainFinalScore(position.board, side));
        }
    }
}

TEST(BoardCountsTest, InitialPositionIsBalanced) {
    SetUpBoardStack(testing::InitialBoard().data());
    EXPECT_EQ(DiscBalance(1), 0);
    EXPECT_EQ(DiscBalance(-1), 0);
    EXPECT_EQ(CountEmpties(), 60);
}

struct FinalScoreCase {
    int32_t plus;   // discs of +1
    int32_t minus;  // discs of -1; the rest of the 64 squares are empty
    Side side;
    int32_t score;
};

class FinalScoreTest : public ::testing::TestWithParam<FinalScoreCase> {};

// Wherever the discs stand: the scan for an opponent disc must look at every square.
TEST_P(FinalScoreTest, ScoresTheFinishedGame) {
    const FinalScoreCase& c = GetParam();
    std::mt19937 rng(static_cast<uint32_t>(c.plus * 100 + c.minus));
    for (int32_t placement = 0; placement < 20; ++placement) {
        const BoardArray board = BoardWith(c.plus, c.minus, rng);
        SetUpBoardStack(board.data());
        EXPECT_EQ(FinalScore(c.side), c.score);
        EXPECT_EQ(FinalScoreOf(board.data(), c.side), c.score);
    }
}

// One opponent disc left, on any square, first or last: the game is not a wipe-out.
TEST(BoardCountsTest, ALoneOpponentDiscAnywhereIsNoWipeOut) {
    for (Side side : {1, -1}) {
        for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
            BoardArray board;
            board.fill(static_cast<int8_t>(side));
            board[(square + 32) % BOARD_SQUARES] = 0;
            board[square] = static_cast<int8_t>(-side);
            SetUpBoardStack(board.data());
            EXPECT_EQ(FinalScore(side), 61) << "opponent disc on square " << square;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FinalScoreTest,
                         ::testing::Values(
                             // a wipe-out scores 64 plus the empty squares left
                             FinalScoreCase{40, 0, 1, 88}, FinalScoreCase{0, 40, -1, 88},
                             FinalScoreCase{64, 0, 1, 64}, FinalScoreCase{0, 64, -1, 64},
                             FinalScoreCase{1, 0, 1, 127},
                             // a full board scores the disc difference
                             FinalScoreCase{33, 31, 1, 2}, FinalScoreCase{33, 31, -1, -2},
                             FinalScoreCase{32, 32, 1, 0},
                             // empty squares count for nobody
                             FinalScoreCase{30, 20, 1, 10}, FinalScoreCase{30, 20, -1, -10},
                             FinalScoreCase{1, 62, 1, -61},
                             // a side without discs gets minus the opponent's count
                             FinalScoreCase{0, 20, 1, -20}, FinalScoreCase{20, 0, -1, -20}));

}  // namespace
}  // namespace orvane
