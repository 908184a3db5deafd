#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli/Obf.h"
#include "cli/tests/PlainRules.h"

namespace orvane::cli {
namespace {

using testing::PlainBoard;

std::vector<ObfEntry> ReadSuite(const std::string& name) {
    std::ifstream file(std::string(std::getenv("ORVANE_SOURCE_DIR")) + "/data/suites/" + name);
    EXPECT_TRUE(file) << name;
    std::vector<ObfEntry> entries;
    std::string line;
    for (int32_t number = 1; std::getline(file, line); ++number) {
        const auto parsed = ParseObfLine(line);
        EXPECT_TRUE(parsed.ok()) << name << ":" << number << ": " << parsed.error();
        if (parsed.ok() && parsed.value()) entries.push_back(*parsed.value());
    }
    return entries;
}

PlainBoard BoardOf(const Position& position) {
    PlainBoard board;
    for (int32_t square = 0; square < 64; ++square)
        board[square] = position.board[square];
    return board;
}

// Every listed move has the value the plain negamax finds for it, the listed moves are all
// the legal moves, and the best of them is the position's value.
void CheckSuite(const std::string& name) {
    const std::vector<ObfEntry> entries = ReadSuite(name);
    ASSERT_FALSE(entries.empty());
    for (const ObfEntry& entry : entries) {
        const PlainBoard board = BoardOf(entry.position);
        const int32_t side = entry.position.side;
        const std::string where = name + ": " + testing::PlainText(board, side);
        EXPECT_EQ(entry.moves.size(), testing::PlainMoves(board, side).size()) << where;
        int32_t best = -1000;
        for (const ObfMoveScore& listed : entry.moves) {
            PlainBoard child = board;
            ASSERT_TRUE(testing::PlainPlay(child, side, listed.move)) << where;
            const int32_t value = -testing::PlainSolve(child, -side);
            EXPECT_EQ(value, listed.score) << where << " move " << listed.move;
            best = std::max(best, value);
        }
        EXPECT_EQ(best, entry.BestScore()) << where;
    }
}

// The checker itself: pruning changes no value, on random positions near the end with the
// passes and wipe-outs that random play brings.
TEST(CliSuiteValues, PlainSolveAgreesWithMinimax) {
    std::mt19937 rng(20240611);
    for (int32_t game = 0; game < 40; ++game) {
        PlainBoard board = testing::PlainInitialBoard();
        int32_t side = 1;
        for (int32_t ply = 0; ply < 52 + game % 6; ++ply) {
            std::vector<int32_t> moves = testing::PlainMoves(board, side);
            if (moves.empty()) {
                if (testing::PlainMoves(board, -side).empty()) break;
                side = -side;
                continue;
            }
            testing::PlainPlay(board, side, moves[rng() % moves.size()]);
            side = -side;
        }
        EXPECT_EQ(testing::PlainSolve(board, side), testing::PlainMinimax(board, side))
            << testing::PlainText(board, side);
    }
}

TEST(CliSuiteValues, FinalScoreCountsEmptiesForNobody) {
    PlainBoard board{};
    board[0] = 1;
    board[1] = 1;
    board[2] = -1;
    EXPECT_EQ(testing::PlainFinalScore(board, 1), 1);
    board[2] = 1;
    EXPECT_EQ(testing::PlainFinalScore(board, 1), 64 + 61);
    EXPECT_EQ(testing::PlainFinalScore(board, -1), -(64 + 61));
}

TEST(CliSuiteValues, QuickSuite) {
    CheckSuite("quick.obf");
}

// 16 to 18 empty squares: minutes for the plain negamax. Run with ORVANE_LONG_TESTS=1.
TEST(CliSuiteValues, ExtendedSuite) {
    if (std::getenv("ORVANE_LONG_TESTS") == nullptr) {
        GTEST_SKIP() << "set ORVANE_LONG_TESTS=1 to check the extended suite";
    }
    CheckSuite("extended.obf");
}

}  // namespace
}  // namespace orvane::cli
