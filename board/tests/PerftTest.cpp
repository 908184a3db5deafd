// Leaf counts of the game tree from the initial position, played through ApplyMove alone:
// a fault in any direction, edge or flip shows as a wrong count within a few plies.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Perft.h"
#include "testsupport/SourceTree.h"

namespace orvane {
namespace {

struct PerftCount {
    int32_t depth;
    uint64_t leaves;
};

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
    const std::vector<PerftCount> counts = ReadPerftCounts(testing::SourcePath("data/perft.txt"));
    ASSERT_GE(counts.size(), 9u) << "depths 1 to 9 expected";
    int8_t initial[BOARD_SQUARES];
    SetInitialPosition(initial);
    for (const PerftCount& count : counts) {
        EXPECT_EQ(Perft(initial, 1, count.depth), count.leaves) << "depth " << count.depth;
    }
}

}  // namespace
}  // namespace orvane
