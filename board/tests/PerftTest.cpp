// Leaf counts of the game tree from the initial position, played through ApplyMove alone:
// a fault in any direction, edge or flip shows as a wrong count within a few plies.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/ApplyMove.h"
#include "board/Board.h"

namespace orvane {
namespace {

// Each ply keeps one child board and restores it from the parent only after a legal move,
// since an illegal one leaves it untouched: one ApplyMove per empty square, one copy per move.
uint64_t Perft(const int8_t* board, Side side, int32_t depth, bool passed) {
    if (depth == 0) return 1;
    alignas(64) int8_t child[BOARD_SQUARES];
    std::memcpy(child, board, BOARD_SQUARES);
    uint64_t leaves = 0;
    bool moved = false;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (board[square] != 0 || ApplyMove(side, child, square) == 0) continue;
        moved = true;
        leaves += depth == 1 ? 1 : Perft(child, -side, depth - 1, false);
        std::memcpy(child, board, BOARD_SQUARES);
    }
    if (moved) return leaves;
    if (passed) return 1;  // neither side can move: the game is over
    return Perft(board, -side, depth - 1, true);
}

struct PerftCount {
    int32_t depth;
    uint64_t leaves;
};

std::string DataPath(const char* name) {
    const char* root = std::getenv("ORVANE_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/data/" + name;
}

// Reads "depth leaves" lines; '#' starts a comment line.
std::vector<PerftCount> ReadPerftCounts(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot open " << path;
    std::vector<PerftCount> counts;
    std::string line;
    for (int32_t number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        PerftCount count{};
        std::string rest;
        if (!(fields >> count.depth >> count.leaves) || (fields >> rest)) {
            ADD_FAILURE() << path << ":" << number << ": expected \"depth leaves\": " << line;
            continue;
        }
        counts.push_back(count);
    }
    return counts;
}

TEST(PerftTest, LeafCountsFromTheInitialPosition) {
    const std::vector<PerftCount> counts = ReadPerftCounts(DataPath("perft.txt"));
    ASSERT_GE(counts.size(), 9u) << "depths 1 to 9 expected";
    int8_t initial[BOARD_SQUARES];
    SetInitialPosition(initial);
    for (const PerftCount& count : counts) {
        EXPECT_EQ(Perft(initial, 1, count.depth, false), count.leaves) << "depth " << count.depth;
    }
}

}  // namespace
}  // namespace orvane
