/*
 * Solves the positions of the shipped suites with the plain-rules solver and compares the results
 * with the scores the suites list. Each file is read line by line into entries, whose boards are
 * copied into the plain form and solved from the mover's view. The solver is itself compared with
 * a minimax on positions from random games, and the extended suite runs only on request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli/formats/Obf.h"
#include "cli/tests/PlainRules.h"
#include "testsupport/SourceTree.h"

namespace orvane::cli {
namespace {

using testing::PlainBoard;

std::vector<ObfEntry> ReadSuite(const std::string& name) {
    std::ifstream file(orvane::testing::SourcePath("data/suites/" + name));
    // Not fatal: an unopened file leaves the result empty, which CheckSuite then stops on.
    EXPECT_TRUE(file) << name;
    std::vector<ObfEntry> entries;
    std::string line;
    for (int32_t number = 1; std::getline(file, line); ++number) {
        const auto parsed = ParseObfLine(line);
        EXPECT_TRUE(parsed.ok()) << name << ":" << number << ": " << parsed.error();
        // A line can parse without error and still hold no entry; it is passed over.
        if (parsed.ok() && parsed.value()) entries.push_back(*parsed.value());
    }
    return entries;
}

// Cells are copied unchanged, so both boards must share square order and disc values.
PlainBoard BoardOf(const Position& position) {
    PlainBoard board;
    for (int32_t square = 0; square < 64; ++square)
        board[square] = position.board[square];
    return board;
}

// The best listed value is the position's value and the listed moves are all the legal
// moves; up to `perMoveEmpties` empty squares every listed move's own value is checked too.
void CheckSuite(const std::string& name, int32_t perMoveEmpties) {
    const std::vector<ObfEntry> entries = ReadSuite(name);
    ASSERT_FALSE(entries.empty());
    for (const ObfEntry& entry : entries) {
        const PlainBoard board = BoardOf(entry.position);
        const int32_t side = entry.position.side;
        const std::string where = name + ": " + testing::PlainText(board, side);
        EXPECT_EQ(entry.moves.size(), testing::PlainMoves(board, side).size()) << where;
        EXPECT_EQ(testing::PlainSolve(board, side), entry.BestScore()) << where;
        // In the extended suite, limit 16, positions with 17 or 18 empty squares stop here.
        if (CountEmpties(entry.position.board) > perMoveEmpties) continue;
        for (const ObfMoveScore& listed : entry.moves) {
            PlainBoard child = board;
            ASSERT_TRUE(testing::PlainPlay(child, side, listed.move)) << where;
            // The child is solved from the opponent's view: -10 for them confirms a listed +10.
            EXPECT_EQ(-testing::PlainSolve(child, -side), listed.score)
                << where << " move " << listed.move;
        }
    }
}

// The checker itself: pruning changes no value, on random positions near the end with the
// passes and wipe-outs that random play brings.
TEST(CliSuiteValues, PlainSolveAgreesWithMinimax) {
    // A fixed seed, with a plain modulo below, repeats the same games on every run.
    std::mt19937 rng(20240611);
    for (int32_t game = 0; game < 40; ++game) {
        PlainBoard board = testing::PlainInitialBoard();
        int32_t side = 1;
        // 52 to 57 plies; a pass uses one up without filling a square.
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
    // With no opposing disc left, the 61 empty squares count too: 64 + 61 = 125.
    EXPECT_EQ(testing::PlainFinalScore(board, 1), 64 + 61);
    EXPECT_EQ(testing::PlainFinalScore(board, -1), -(64 + 61));
}

TEST(CliSuiteValues, QuickSuite) {
    CheckSuite("quick.obf", 12);
}

// 16 to 18 empty squares: many minutes for the plain negamax. Run with ORVANE_LONG_TESTS=1.
TEST(CliSuiteValues, ExtendedSuite) {
    // Only the variable's presence counts, whatever its value.
    if (std::getenv("ORVANE_LONG_TESTS") == nullptr) {
        GTEST_SKIP() << "set ORVANE_LONG_TESTS=1 to check the extended suite";
    }
    CheckSuite("extended.obf", 16);
}

}  // namespace
}  // namespace orvane::cli
