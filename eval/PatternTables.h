#pragma once

#include <cstdint>

namespace orvane {

// The evaluation's knowledge lives in six tables of signed bytes, one value per
// configuration of a group of squares, computed once at start-up from fixed rules.
//
// A configuration's index is the sum over its cells of value(cell k) x PatternWeight[k]:
// powers of four up to cell 5, then three times the cell before. Every configuration of
// -1/0/+1 cells has an index of its own, the all-empty one 0, and swapping colours
// negates it.
inline constexpr int32_t PATTERN_MAX_CELLS = 8;
inline constexpr int32_t PatternWeight[PATTERN_MAX_CELLS] = {1, 4, 16, 64, 256, 1024, 3072, 9216};

// The largest index, that of eight cells all +1; the smallest is its negation.
inline constexpr int32_t PATTERN_MAX_INDEX = [] {
    int32_t sum = 0;
    for (int32_t weight : PatternWeight)
        sum += weight;
    return sum;
}();

// Each table has the same storage, addressed from a centre entry so that negative
// indices work: index x lives at entry PATTERN_TABLE_CENTRE + x. The centre sits one past
// the largest index, so the lowest entry is never used.
inline constexpr int32_t PATTERN_TABLE_CENTRE = PATTERN_MAX_INDEX + 1;
inline constexpr int32_t PATTERN_TABLE_SIZE = 2 * PATTERN_TABLE_CENTRE;
inline constexpr int32_t PATTERN_TABLE_COUNT = 6;
static_assert(PATTERN_TABLE_SIZE == 27308 && PATTERN_TABLE_CENTRE == 13654,
              "the tables' storage is 6 x 27,308 bytes, each addressed from entry 13,654");

enum PatternTableId : int32_t {
    CORNER_TABLE = 0,  // 2 x 2 corner block: corner, its two edge neighbours, its diagonal
    EDGE_TABLE = 1,    // an edge of eight squares, corners at cells 0 and 7
    LINE5_TABLE = 2,   // whole lines of 5 to 8 squares, border to border
    LINE6_TABLE = 3,
    LINE7_TABLE = 4,
    LINE8_TABLE = 5,
};

// The six tables as one static block, zero until BuildPatternTables has run.
extern int8_t PatternTableBlock[PATTERN_TABLE_COUNT * PATTERN_TABLE_SIZE];

// Pointers to each table's centre entry, indexed by PatternTableId. They are address
// constants, so a look-up in a known table costs one load and no pointer fetch.
inline constexpr int8_t* PatternTable[PATTERN_TABLE_COUNT] = {
    PatternTableBlock + 0 * PATTERN_TABLE_SIZE + PATTERN_TABLE_CENTRE,
    PatternTableBlock + 1 * PATTERN_TABLE_SIZE + PATTERN_TABLE_CENTRE,
    PatternTableBlock + 2 * PATTERN_TABLE_SIZE + PATTERN_TABLE_CENTRE,
    PatternTableBlock + 3 * PATTERN_TABLE_SIZE + PATTERN_TABLE_CENTRE,
    PatternTableBlock + 4 * PATTERN_TABLE_SIZE + PATTERN_TABLE_CENTRE,
    PatternTableBlock + 5 * PATTERN_TABLE_SIZE + PATTERN_TABLE_CENTRE,
};

// Number of cells of each table's patterns.
inline constexpr int32_t PatternCells[PATTERN_TABLE_COUNT] = {4, 8, 5, 6, 7, 8};

// base raised to exponent by repeated multiplication; 1 when exponent <= 0.
int32_t IntPower(int32_t base, int32_t exponent);

// Computes and writes every entry of the six tables. A second call writes the same values.
void BuildPatternTables();

}  // namespace orvane
