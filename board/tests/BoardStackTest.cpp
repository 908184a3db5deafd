#include "board/BoardStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "board/ApplyMove.h"
#include "board/Board.h"
#include "board/BoardCounts.h"
#include "testsupport/RandomPositions.h"

namespace orvane {
namespace {

using testing::BoardArray;

BoardArray Level(int32_t level) {
    BoardArray board;
    std::memcpy(board.data(), BoardStack[level].squares, BOARD_SQUARES);
    return board;
}

BoardArray Top() {
    BoardArray board;
    std::memcpy(board.data(), TopBoard(), BOARD_SQUARES);
    return board;
}

// A position a dozen plies into a random game: differs from the initial one and from
// whatever an earlier test left in the stack.
BoardArray SomePosition(uint32_t seed) {
    std::mt19937 rng(seed);
    return testing::RandomPosition(rng, 12).board;
}

TEST(BoardStackTest, SetUpCopiesTheBoardIntoLevelsZeroAndOne) {
    const BoardArray board = SomePosition(1);
    // Leave the top somewhere high first, as a stopped think would.
    SetUpBoardStack(SomePosition(2).data());
    for (int32_t k = 0; k < 10; ++k)
        PushBoard();

    SetUpBoardStack(board.data());
    EXPECT_EQ(TopLevel(), 1);
    EXPECT_EQ(Level(0), board);
    EXPECT_EQ(Level(1), board);
    EXPECT_EQ(CountEmpties(), std::count(board.begin(), board.end(), 0));
}

TEST(BoardStackTest, PushCopiesUpAndPopLeavesEverythingBelow) {
    const BoardArray board = SomePosition(3);
    SetUpBoardStack(board.data());
    PushBoard();
    EXPECT_EQ(TopLevel(), 2);
    EXPECT_EQ(Top(), board);

    std::vector<int32_t> moves = testing::LegalMoves(board, 1);
    ASSERT_FALSE(moves.empty());
    ASSERT_GT(ApplyMove(1, TopBoard(), moves[0]), 0);
    const BoardArray played = Top();
    PushBoard();
    EXPECT_EQ(Top(), played);
    PopBoard();
    PopBoard();
    EXPECT_EQ(TopLevel(), 1);
    EXPECT_EQ(Level(0), board);
    EXPECT_EQ(Level(1), board);
}

TEST(BoardStackTest, RefreshTopUndoesAMovePlayedOnTheTop) {
    const BoardArray board = SomePosition(4);
    SetUpBoardStack(board.data());
    PushBoard();
    for (int32_t square : testing::LegalMoves(board, -1)) {
        ASSERT_GT(ApplyMove(-1, TopBoard(), square), 0);
        RefreshTop();
        EXPECT_EQ(TopLevel(), 2);
        EXPECT_EQ(Top(), board) << "square " << square;
    }
}

// The searches nest one level per ply: a midgame depth or an endgame of up to 59 squares
// reaches the last level, and each level is made from the one below.
TEST(BoardStackTest, EveryLevelUpToTheLastHoldsItsOwnBoard) {
    SetUpBoardStack(testing::InitialBoard().data());
    std::vector<BoardArray> made(BOARD_STACK_LEVELS);
    for (int32_t level = 2; level < BOARD_STACK_LEVELS; ++level) {
        PushBoard();
        ASSERT_EQ(TopLevel(), level);
        TopBoard()[level] = 1;  // mark the level so that a shared board shows
        made[level] = Top();
    }
    for (int32_t level = BOARD_STACK_LEVELS - 1; level >= 2; --level) {
        ASSERT_EQ(TopLevel(), level);
        EXPECT_EQ(Top(), made[level]) << "level " << level;
        PopBoard();
    }
    EXPECT_EQ(TopLevel(), 1);
    EXPECT_EQ(Top(), testing::InitialBoard());
}

TEST(BoardLevelTest, PopsOnNormalExitAndFromTheRootBoard) {
    const BoardArray board = SomePosition(5);
    {
        BoardLevel root(board.data());
        EXPECT_EQ(TopLevel(), 1);
        {
            BoardLevel child;
            EXPECT_EQ(TopLevel(), 2);
            {
                BoardLevel grandchild;
                EXPECT_EQ(TopLevel(), 3);
                EXPECT_EQ(Top(), board);
            }
            EXPECT_EQ(TopLevel(), 2);
        }
        EXPECT_EQ(TopLevel(), 1);
    }
    EXPECT_EQ(TopLevel(), 0);
    EXPECT_EQ(Top(), board);
}

void SearchThatThrowsAt(int32_t level) {
    BoardLevel guard;
    if (TopLevel() == level) throw std::runtime_error("stopped");
    SearchThatThrowsAt(level);
}

TEST(BoardLevelTest, PopsWhenAnExceptionPassesThrough) {
    const BoardArray board = SomePosition(6);
    SetUpBoardStack(board.data());
    PushBoard();
    EXPECT_THROW(SearchThatThrowsAt(7), std::runtime_error);
    EXPECT_EQ(TopLevel(), 2);

    try {
        BoardLevel root(board.data());
        BoardLevel child;
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(TopLevel(), 0);
}

// Where assertions are on (the debug build and the sanitizer builds), a step past either
// end of the stack stops the program at once instead of writing beyond it.
TEST(BoardStackDeathTest, AStepPastEitherEndStopsAtItsAssertion) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are off in this build";
#else
    const BoardArray board = SomePosition(7);
    EXPECT_DEATH(
        {
            SetUpBoardStack(board.data());
            while (true)
                PushBoard();
        },
        "TopLevel\\(\\) \\+ 1 < BOARD_STACK_LEVELS");
    EXPECT_DEATH(
        {
            SetUpBoardStack(board.data());
            PopBoard();
            PopBoard();
        },
        "TopLevel\\(\\) > 0");
#endif
}

}  // namespace
}  // namespace orvane
