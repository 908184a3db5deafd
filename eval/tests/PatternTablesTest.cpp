/*
 * Pins down the pattern tables by counts of values, chosen entries and symmetry rules. A test
 * writes a pattern as a list of cells, IndexOf turns the list into a signed offset, and ValueOf
 * reads the table there; AllConfigurations supplies every list where a rule must hold for a whole
 * table. The tables are shared global state, so tests that read them use the PatternTablesTest
 * fixture, which builds them before its first test runs.
 */
#include "eval/PatternTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace orvane {
namespace {

using CellValues = std::vector<int32_t>;

// A weighted sum of signed cells, so an empty pattern has index 0 and negating the cells negates
// the index. Table pointers must therefore accept negative offsets.
int32_t IndexOf(const CellValues& cells) {
    int32_t index = 0;
    for (size_t k = 0; k < cells.size(); ++k)
        index += cells[k] * PatternWeight[k];
    return index;
}

// Nothing is range-checked: the list must have the table's own number of cells, each -1, 0 or +1,
// or the read may land on another entry.
int32_t ValueOf(PatternTableId table, const CellValues& cells) {
    return PatternTable[table][IndexOf(cells)];
}

// Every configuration of `cellCount` cells, each cell -1, 0 or +1.
std::vector<CellValues> AllConfigurations(int32_t cellCount) {
    std::vector<CellValues> all;
    // Counts like an odometer with cells[0] turning fastest: for two cells it goes (-1,-1),
    // (0,-1), (1,-1), (-1,0) and so on to (1,1), nine in all.
    CellValues cells(cellCount, -1);
    while (true) {
        all.push_back(cells);
        int32_t k = 0;
        while (k < cellCount && cells[k] == 1)
            cells[k++] = -1;
        // Every cell was +1, so the last configuration is already stored and the carry has run off
        // the end.
        if (k == cellCount) break;
        ++cells[k];
    }
    return all;
}

const char* TableName(PatternTableId table) {
    // Looked up by enumerator value, so the order here must follow that of PatternTableId.
    static const char* const names[] = {"corner", "edge", "line5", "line6", "line7", "line8"};
    return names[table];
}

constexpr PatternTableId ALL_TABLES[] = {CORNER_TABLE, EDGE_TABLE,  LINE5_TABLE,
                                         LINE6_TABLE,  LINE7_TABLE, LINE8_TABLE};

class PatternTablesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { BuildPatternTables(); }
};

TEST(IntPowerTest, RepeatedMultiplication) {
    struct Case {
        int32_t base, exponent, expected;
    };
    // An exponent of zero or below is expected to give 1, the empty product. 3^8 = 6561 is also
    // the number of configurations of eight cells.
    const Case cases[] = {{3, 0, 1}, {3, -2, 1}, {3, 1, 3}, {3, 4, 81}, {3, 8, 6561}, {4, 5, 1024}};
    for (const Case& c : cases) {
        EXPECT_EQ(IntPower(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
    }
}

// The published count of configurations per value; a count for v holds for -v too.
TEST_F(PatternTablesTest, ValueDistributions) {
    struct Distribution {
        PatternTableId table;
        std::map<int32_t, int32_t> countByMagnitude;
    };
    // The counts must cover every configuration: for the corner table the non-zero magnitudes add
    // up to 39, and 2 * 39 + 3 zeros = 81 = 3^4.
    const Distribution expected[] = {
        {CORNER_TABLE, {{17, 1}, {13, 2}, {9, 3}, {8, 1}, {5, 2}, {4, 2}, {2, 27}, {1, 1}, {0, 3}}},
        {EDGE_TABLE,
         {{32, 1},
          {28, 8},
          {24, 27},
          {20, 54},
          {16, 166},
          {12, 330},
          {11, 1},
          {8, 758},
          {4, 1194},
          {2, 2},
          {0, 1479}}},
        {LINE5_TABLE, {{2, 1}, {1, 47}, {0, 147}}},
        {LINE6_TABLE, {{2, 10}, {1, 156}, {0, 397}}},
        {LINE7_TABLE, {{2, 59}, {1, 480}, {0, 1109}}},
        {LINE8_TABLE, {{3, 2}, {2, 270}, {1, 1432}, {0, 3153}}},
    };
    for (const Distribution& d : expected) {
        std::map<int32_t, int32_t> wanted;
        for (const auto& [magnitude, count] : d.countByMagnitude) {
            wanted[magnitude] = count;
            // For magnitude 0 this writes the same key again, so the zeros are not counted twice.
            wanted[-magnitude] = count;
        }
        std::map<int32_t, int32_t> found;
        for (const CellValues& cells : AllConfigurations(PatternCells[d.table])) {
            ++found[ValueOf(d.table, cells)];
        }
        // Comparing whole maps also catches a value that occurs in the table but is not listed.
        EXPECT_EQ(found, wanted) << TableName(d.table);
    }
}

TEST_F(PatternTablesTest, ListedConfigurations) {
    struct Case {
        PatternTableId table;
        CellValues cells;
        int32_t expected;
    };
    // Corner cells are listed as corner, its two edge neighbours, then the diagonal square; the
    // others run from end to end. In a line an empty cell counts once for a side however many
    // directions it captures in: {1, -1, 0, -1, 1} gives 1, while {0, -1, 1, -1, 0} has two such
    // cells and gives 2.
    const Case cases[] = {
        // An occupied corner scores for its owner whatever surrounds it.
        {CORNER_TABLE, {1, 0, 0, 0}, 2},
        {CORNER_TABLE, {1, -1, -1, -1}, 2},
        {CORNER_TABLE, {1, 1, 1, 1}, 2},
        {CORNER_TABLE, {-1, 0, 0, 0}, -2},
        {CORNER_TABLE, {-1, 1, 1, 1}, -2},
        // Next to an empty corner every disc costs its owner.
        {CORNER_TABLE, {0, 0, 0, 1}, -9},
        {CORNER_TABLE, {0, 1, 1, 0}, -8},
        {CORNER_TABLE, {0, -1, -1, -1}, 17},
        {EDGE_TABLE, {0, 1, 1, 1, 1, 1, 1, 0}, 11},
        {EDGE_TABLE, {0, 1, 1, 1, 1, 1, 0, 0}, -2},
        {EDGE_TABLE, {0, 0, 1, 1, 1, 1, 1, 0}, -2},
        {EDGE_TABLE, {0, 1, 1, 1, 1, 0, 1, 0}, 0},
        {EDGE_TABLE, {0, -1, -1, -1, -1, -1, 0, 0}, 2},
        {EDGE_TABLE, {0, 1, 1, 1, 1, 1, 1, -1}, -4},
        {EDGE_TABLE, {1, 1, 1, 1, 1, 1, 1, 1}, 32},
        {EDGE_TABLE, {1, 1, 1, -1, -1, -1, -1, 1}, 0},
        {EDGE_TABLE, {1, 1, 0, 0, 0, 0, 0, 0}, 8},
        {EDGE_TABLE, {1, -1, 0, 0, 0, 0, 0, 0}, 4},
        {EDGE_TABLE, {1, 1, 1, 1, 1, 1, 1, 0}, 28},
        {EDGE_TABLE, {0, 1, 1, 1, 1, 1, 1, 1}, 28},
        {EDGE_TABLE, {1, 1, 0, 1, 1, 1, 1, 1}, 28},
        {EDGE_TABLE, {1, 0, 0, 0, 0, 0, 0, 1}, 8},
        {EDGE_TABLE, {-1, -1, 0, 1, 1, 0, -1, 1}, -4},
        {EDGE_TABLE, {1, 1, 1, 1, 0, -1, -1, -1}, 4},
        {LINE5_TABLE, {0, 1, -1, 0, 0}, 0},
        {LINE5_TABLE, {0, -1, 1, -1, 0}, 2},
        {LINE5_TABLE, {1, -1, 0, -1, 1}, 1},
        {LINE5_TABLE, {0, 1, 1, 1, 1}, 0},
        {LINE8_TABLE, {0, 1, 1, 1, 1, 1, 1, 1}, 0},
        {LINE8_TABLE, {0, -1, -1, -1, -1, -1, -1, 1}, 1},
        {LINE7_TABLE, {-1, 1, 1, 1, 1, 1, 0}, -1},
        {LINE8_TABLE, {1, -1, 0, 1, -1, 0, -1, 1}, 1},
    };
    for (const Case& c : cases) {
        std::string cells;
        for (const int32_t v : c.cells)
            cells += std::to_string(v) + " ";
        EXPECT_EQ(ValueOf(c.table, c.cells), c.expected) << TableName(c.table) << ": " << cells;
    }
}

TEST_F(PatternTablesTest, SwappingColoursNegatesAndAllEmptyIsZero) {
    for (const PatternTableId table : ALL_TABLES) {
        // The all-empty pattern is its own colour swap, so any value but 0 would break the
        // negation rule.
        EXPECT_EQ(PatternTable[table][0], 0) << TableName(table);
        for (const CellValues& cells : AllConfigurations(PatternCells[table])) {
            CellValues swapped = cells;
            for (int32_t& v : swapped)
                v = -v;
            // ASSERT rather than EXPECT ends the test at the first mismatch, so a broken table
            // does not print thousands of failures.
            ASSERT_EQ(ValueOf(table, swapped), -ValueOf(table, cells))
                << TableName(table) << " index " << IndexOf(cells);
        }
    }
}

// What the board's mirror images do to a pattern's cells: lines run the other way, a
// corner block's two edge neighbours trade places.
TEST_F(PatternTablesTest, ValuesSurviveTheBoardsSymmetries) {
    for (const PatternTableId table : ALL_TABLES) {
        for (const CellValues& cells : AllConfigurations(PatternCells[table])) {
            CellValues mirrored = cells;
            // Reversing a corner block would move the diagonal square into the corner's place. The
            // reflection that keeps the corner fixed leaves cells 0 and 3 alone and exchanges only
            // 1 and 2.
            if (table == CORNER_TABLE) {
                std::swap(mirrored[1], mirrored[2]);
            } else {
                std::reverse(mirrored.begin(), mirrored.end());
            }
            ASSERT_EQ(ValueOf(table, mirrored), ValueOf(table, cells))
                << TableName(table) << " index " << IndexOf(cells);
        }
    }
}

TEST_F(PatternTablesTest, RebuildingWritesTheSameValues) {
    // The copy must be taken before the rebuild, which writes over the same block. A build that
    // added to old entries instead of setting them would show up as a difference.
    std::vector<int8_t> first(std::begin(PatternTableBlock), std::end(PatternTableBlock));
    BuildPatternTables();
    EXPECT_EQ(0, std::memcmp(first.data(), PatternTableBlock, sizeof PatternTableBlock));
}

}  // namespace
}  // namespace orvane
