/*
 * ReferenceEvaluate gets the groups from ReferenceGroups, reads each group's cells off the board
 * in the listed order, and passes them to the value rule for the group's kind. The rules address
 * cells by position, so the order in which squares are collected is part of the contract. Nothing
 * is kept between calls: the groups are built anew each time. Values are summed from the view of
 * +1 and turned to the asking side at the end.
 */
#pragma once

// A slow, plain evaluation for checking the fast one: it finds the 28 groups of squares
// by walking the board geometrically and scores each group by applying the value rules
// to its cells directly, without any table.

#include <cstdint>
#include <vector>

#include "board/Board.h"

namespace orvane::testing {

enum class GroupKind { CORNER, EDGE, LINE };

struct SquareGroup {
    GroupKind kind;
    std::vector<int32_t>
        squares;  // corner blocks: corner, column neighbour, row neighbour, diagonal
};

// Row and column are tested separately because a square number alone would hide a step over the
// side edge: row 2, column 8 would pass as square 24.
inline bool OnBoard(int32_t row, int32_t column) {
    return row >= 0 && row < BOARD_WIDTH && column >= 0 && column < BOARD_WIDTH;
}

// The squares from (row, column) stepping by (dRow, dColumn) until the board ends.
inline std::vector<int32_t> Walk(int32_t row, int32_t column, int32_t dRow, int32_t dColumn) {
    // A start off the board gives an empty list. At least one step must be non-zero, or the walk
    // would never end.
    std::vector<int32_t> squares;
    for (; OnBoard(row, column); row += dRow, column += dColumn) {
        squares.push_back(row * BOARD_WIDTH + column);
    }
    return squares;
}

inline std::vector<SquareGroup> ReferenceGroups() {
    std::vector<SquareGroup> groups;
    for (const int32_t row : {0, 7}) {
        for (const int32_t column : {0, 7}) {
            // The steps point inwards from the corner, so corner (7, 7) gives squares 63, 55, 62
            // and 54.
            const int32_t dRow = row == 0 ? 1 : -1;
            const int32_t dColumn = column == 0 ? 1 : -1;
            groups.push_back({GroupKind::CORNER,
                              {row * 8 + column, (row + dRow) * 8 + column,
                               row * 8 + column + dColumn, (row + dRow) * 8 + column + dColumn}});
        }
    }
    for (const int32_t i : {0, 7}) {
        groups.push_back({GroupKind::EDGE, Walk(i, 0, 0, 1)});
        groups.push_back({GroupKind::EDGE, Walk(0, i, 1, 0)});
    }
    for (int32_t i = 2; i <= 5; ++i) {
        groups.push_back({GroupKind::LINE, Walk(i, 0, 0, 1)});
        groups.push_back({GroupKind::LINE, Walk(0, i, 1, 0)});
    }
    // Every diagonal of 5 to 7 squares, each walked from the square before which the
    // board ends.
    for (const int32_t dColumn : {1, -1}) {
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t column = 0; column < 8; ++column) {
                // A square with a predecessor on the board lies inside a diagonal already walked
                // from its start, so skipping it keeps each diagonal to one group.
                if (OnBoard(row - 1, column - dColumn)) continue;
                std::vector<int32_t> squares = Walk(row, column, 1, dColumn);
                if (squares.size() >= 5 && squares.size() <= 7) {
                    groups.push_back({GroupKind::LINE, squares});
                }
            }
        }
    }
    return groups;
}

inline int32_t ReferenceCornerValue(const std::vector<int32_t>& c) {
    if (c[0] != 0) return 2 * c[0];
    // Reached only with an empty corner. Three -1 discs around it give 9 + 4 + 4 = 17.
    return -9 * c[3] - 4 * c[1] - 4 * c[2];
}

inline int32_t ReferenceEdgeValue(const std::vector<int32_t>& c) {
    int32_t empties = 0;
    int32_t balance = 0;
    for (const int32_t v : c) {
        empties += v == 0;
        balance += v;
    }
    // A full edge must be settled before the runs below: eight +1 discs would be counted from both
    // ends and give 64 instead of 32.
    if (empties == 0) return 4 * balance;
    if (c[0] == 0 && c[7] == 0) {
        for (const int32_t s : {1, -1}) {
            const bool middleFour = c[2] == s && c[3] == s && c[4] == s && c[5] == s;
            if (middleFour && c[1] == s && c[6] == s) return 11 * s;
            if (middleFour && ((c[1] == s && c[6] == 0) || (c[1] == 0 && c[6] == s))) {
                return -2 * s;
            }
        }
        return 0;
    }
    // At least one end is taken and at least one cell is empty here, so the runs from the two ends
    // cannot overlap. {-1, -1, 0, 1, 1, 0, -1, 1} gives -8 + 4 = -4.
    int32_t value = 0;
    if (c[0] != 0) {
        for (int32_t k = 0; k < 8 && c[k] == c[0]; ++k)
            value += 4 * c[0];
    }
    if (c[7] != 0) {
        for (int32_t k = 7; k >= 0 && c[k] == c[7]; --k)
            value += 4 * c[7];
    }
    return value;
}

// Each empty cell adds +1 if +1 could capture along the line by playing there, and -1 if the other
// side could; a cell open to both cancels out.
inline int32_t ReferenceLineValue(const std::vector<int32_t>& c) {
    const int32_t n = static_cast<int32_t>(c.size());
    int32_t value = 0;
    for (int32_t k = 0; k < n; ++k) {
        if (c[k] != 0) continue;
        for (const int32_t s : {1, -1}) {
            bool captures = false;
            for (const int32_t step : {1, -1}) {
                int32_t j = k + step;
                int32_t flipped = 0;
                while (j >= 0 && j < n && c[j] == -s) {
                    ++flipped;
                    j += step;
                }
                // A run of opposing discs counts only when a disc of s closes it; one that reaches
                // the line's end or an empty cell captures nothing.
                if (flipped > 0 && j >= 0 && j < n && c[j] == s) captures = true;
            }
            if (captures) value += s;
        }
    }
    return value;
}

inline int32_t ReferenceEvaluate(const int8_t* board, Side side) {
    int32_t sum = 0;
    for (const SquareGroup& group : ReferenceGroups()) {
        std::vector<int32_t> cells;
        for (const int32_t square : group.squares)
            cells.push_back(board[square]);
        switch (group.kind) {
            case GroupKind::CORNER:
                sum += ReferenceCornerValue(cells);
                break;
            case GroupKind::EDGE:
                sum += ReferenceEdgeValue(cells);
                break;
            case GroupKind::LINE:
                sum += ReferenceLineValue(cells);
                break;
        }
    }
    // side must be +1 or -1; it flips the sign so that a positive result favours the side asked
    // for.
    return side * sum;
}

}  // namespace orvane::testing
