/*
 * Checks the table SquareOrder and the lists BuildEmptyList makes from it. The table tests come
 * first, since the expected lists rest on its order: it must hold each square once, agree with a
 * hand-laid board view and keep symmetric squares together. The list tests then build from the
 * initial, full and nearly full boards, and rebuild over a list already in use.
 */
#include "board/EmptyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "board/Board.h"
#include "board/SquareOrder.h"
#include "testsupport/RandomPositions.h"

namespace orvane {
namespace {

using testing::BoardArray;

// Copies just the first `count` squares; what lies beyond them may be left from an earlier build.
std::vector<int32_t> Entries(const EmptyList& list) {
    return std::vector<int32_t>(list.squares, list.squares + list.count);
}

// The place of each square in the move order, seen from the board, row by row.
constexpr int32_t PLACE_OF_SQUARE[BOARD_SQUARES] = {
    0,  42, 6,  17, 16, 7,  41, 1,   //
    43, 58, 26, 35, 34, 25, 57, 40,  //
    5,  27, 36, 51, 50, 39, 24, 8,   //
    18, 28, 52, 60, 61, 49, 33, 15,  //
    19, 29, 53, 63, 62, 48, 32, 14,  //
    4,  20, 37, 54, 55, 38, 23, 9,   //
    44, 59, 21, 30, 31, 22, 56, 47,  //
    3,  45, 11, 12, 13, 10, 46, 2,   //
};

TEST(SquareOrderTest, IsAPermutationMatchingTheBoardView) {
    std::set<int32_t> seen(std::begin(SquareOrder), std::end(SquareOrder));
    // 64 distinct values with least 0 and greatest 63 can only be 0 to 63, each once.
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 63);
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        // The two tables are inverses: square 1 has place 42, so SquareOrder[42] must be 1.
        EXPECT_EQ(SquareOrder[PLACE_OF_SQUARE[square]], square) << "square " << square;
    }
}

// The image of `square` under the k-th of the board's eight symmetries.
int32_t Symmetric(int32_t square, int32_t k) {
    int32_t row = square / BOARD_WIDTH;
    int32_t column = square % BOARD_WIDTH;
    // The mirrors come before the swap. For square 1 and k = 5, column 1 becomes 6, then row 0 and
    // column 6 swap, giving square 48.
    if (k & 1) column = 7 - column;
    if (k & 2) row = 7 - row;
    if (k & 4) std::swap(row, column);
    return row * BOARD_WIDTH + column;
}

// The order takes the symmetry classes one after the other, so every block of places holds
// exactly the images of its first square.
TEST(SquareOrderTest, TakesTheSymmetryClassesOneAfterTheOther) {
    // The closing 64 only ends the last block. Blocks of four are squares on a diagonal, whose
    // eight images coincide in pairs; the set drops the repeats.
    constexpr int32_t CLASS_STARTS[] = {0, 4, 12, 20, 28, 36, 40, 48, 56, 60, 64};
    for (size_t c = 0; c + 1 < std::size(CLASS_STARTS); ++c) {
        std::set<int32_t> images;
        for (int32_t k = 0; k < 8; ++k)
            images.insert(Symmetric(SquareOrder[CLASS_STARTS[c]], k));
        const std::set<int32_t> block(SquareOrder + CLASS_STARTS[c],
                                      SquareOrder + CLASS_STARTS[c + 1]);
        EXPECT_EQ(block, images) << "class starting at place " << CLASS_STARTS[c];
    }
}

TEST(EmptyListTest, InitialPositionListsSixtySquaresInOrder) {
    EmptyList list{};
    BuildEmptyList(&list, testing::InitialBoard().data());
    ASSERT_EQ(list.count, 60);
    // The four centre discs hold places 60 to 63, so the empty squares are exactly the first 60
    // places.
    const std::vector<int32_t> expected(SquareOrder, SquareOrder + 60);
    EXPECT_EQ(Entries(list), expected);
    // Written out as numbers, so a changed SquareOrder cannot alter both sides of the comparison.
    const std::vector<int32_t> head = {0, 7, 63, 56, 40, 16};
    const std::vector<int32_t> tail = {55, 37, 29, 20, 19, 26, 34, 43, 44, 54, 14, 9, 49};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), list.squares));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), list.squares + 60 - tail.size()));
}

TEST(EmptyListTest, FullAndNearlyFullBoards) {
    BoardArray board;
    board.fill(1);
    EmptyList list{};
    BuildEmptyList(&list, board.data());
    EXPECT_EQ(list.count, 0);

    board[9] = 0;
    board[0] = 0;
    BuildEmptyList(&list, board.data());
    EXPECT_EQ(Entries(list), (std::vector<int32_t>{0, 9}));
}

TEST(EmptyListTest, RebuildingOverAnOlderListTouchesOnlyTheNewEntries) {
    // The braces give the entries past the first 60 defined values, which the last comparison
    // reads.
    EmptyList list{};
    BuildEmptyList(&list, testing::InitialBoard().data());
    const EmptyList older = list;

    BuildEmptyList(&list, testing::InitialBoard().data());
    EXPECT_EQ(Entries(list), Entries(older));

    BoardArray board;
    board.fill(-1);
    board[63] = 0;
    board[1] = 0;
    BuildEmptyList(&list, board.data());
    // Square 63 has place 2 and square 1 place 42, so the larger number comes first.
    EXPECT_EQ(Entries(list), (std::vector<int32_t>{63, 1}));
    EXPECT_TRUE(std::equal(list.squares + 2, list.squares + BOARD_SQUARES, older.squares + 2));
}

}  // namespace
}  // namespace orvane
