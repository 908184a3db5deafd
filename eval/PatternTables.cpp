#include "eval/PatternTables.h"

#include <initializer_list>

#include "board/Board.h"

namespace orvane {

int8_t PatternTableBlock[PATTERN_TABLE_COUNT * PATTERN_TABLE_SIZE];

int32_t IntPower(int32_t base, int32_t exponent) {
    int32_t result = 1;
    for (int32_t i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

namespace {

// A configuration's cells, -1/0/+1, cell 0 first.
struct Cells {
    int32_t value[PATTERN_MAX_CELLS];
    int32_t count;
};

// An empty corner is a liability for whoever sits next to it, worst on the diagonal.
int32_t CornerValue(const Cells& cells) {
    const int32_t* c = cells.value;
    if (c[0] != 0) return 2 * c[0];
    return -9 * c[3] - 4 * (c[1] + c[2]);
}

// Number of cells holding `colour` from `first` inward by `step`, stopping at the first
// other cell. Bounded by the edge's length in both directions.
int32_t RunFrom(const Cells& cells, int32_t first, int32_t step, int32_t colour) {
    int32_t run = 0;
    for (int32_t k = first; k >= 0 && k < cells.count && cells.value[k] == colour; k += step) {
        ++run;
    }
    return run;
}

// Edges reward discs anchored at a corner; between two empty corners only the six-disc
// wall (good) and the five-disc wall with an open end next to a corner (bad) matter.
int32_t EdgeValue(const Cells& cells) {
    const int32_t* c = cells.value;
    int32_t sum = 0;
    bool full = true;
    for (int32_t k = 0; k < cells.count; ++k) {
        sum += c[k];
        full = full && c[k] != 0;
    }
    if (full) return 4 * sum;

    if (c[0] == 0 && c[7] == 0) {
        const int32_t inner4 = c[2] + c[3] + c[4] + c[5];
        const int32_t inner6 = c[1] + inner4 + c[6];
        if (inner6 == 6) return 11;
        if (inner6 == -6) return -11;
        if (inner4 == 4 && inner6 == 5) return -2;
        if (inner4 == -4 && inner6 == -5) return 2;
        return 0;
    }

    int32_t value = 0;
    if (c[0] != 0) value += 4 * c[0] * RunFrom(cells, 0, 1, c[0]);
    if (c[7] != 0) value += 4 * c[7] * RunFrom(cells, 7, -1, c[7]);
    return value;
}

// Whether `side` captures along the line by playing the empty cell `k` towards `step`:
// a run of opponent discs, at least one, closed by a disc of `side` inside the line.
bool CapturesTowards(const Cells& cells, int32_t k, int32_t step, Side side) {
    int32_t j = k + step;
    if (j < 0 || j >= cells.count || cells.value[j] != -side) return false;
    do {
        j += step;
    } while (j >= 0 && j < cells.count && cells.value[j] == -side);
    return j >= 0 && j < cells.count && cells.value[j] == side;
}

// Counts, for each side, the empty cells where it could capture along the line.
int32_t LineValue(const Cells& cells) {
    int32_t value = 0;
    for (int32_t k = 0; k < cells.count; ++k) {
        if (cells.value[k] != 0) continue;
        for (const Side side : {1, -1}) {
            if (CapturesTowards(cells, k, 1, side) || CapturesTowards(cells, k, -1, side)) {
                value += side;
            }
        }
    }
    return value;
}

using PatternRule = int32_t (*)(const Cells&);

// Visits all 3^n configurations of the table's n cells and stores each rule value at
// the configuration's index. Digit 0 of a cell's base-3 place stands for -1, 1 for empty.
void BuildTable(PatternTableId table, PatternRule rule) {
    const int32_t cellCount = PatternCells[table];
    const int32_t configurations = IntPower(3, cellCount);
    for (int32_t i = 0; i < configurations; ++i) {
        Cells cells{};
        cells.count = cellCount;
        int32_t index = 0;
        for (int32_t k = 0; k < cellCount; ++k) {
            cells.value[k] = (i / IntPower(3, k)) % 3 - 1;
            index += cells.value[k] * PatternWeight[k];
        }
        PatternTable[table][index] = static_cast<int8_t>(rule(cells));
    }
}

}  // namespace

void BuildPatternTables() {
    BuildTable(CORNER_TABLE, CornerValue);
    BuildTable(EDGE_TABLE, EdgeValue);
    BuildTable(LINE5_TABLE, LineValue);
    BuildTable(LINE6_TABLE, LineValue);
    BuildTable(LINE7_TABLE, LineValue);
    BuildTable(LINE8_TABLE, LineValue);
}

}  // namespace orvane
