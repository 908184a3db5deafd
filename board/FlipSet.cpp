#include "board/FlipSet.h"

#include <bit>
#include <cstddef>
#include <utility>

namespace orvane {
namespace {

// The squares from `square` outward in one direction, up to the edge of the board.
constexpr uint64_t Ray(int32_t square, int32_t rowStep, int32_t columnStep) {
    uint64_t ray = 0;
    int32_t row = square / BOARD_WIDTH + rowStep;
    int32_t column = square % BOARD_WIDTH + columnStep;
    while (row >= 0 && row < BOARD_WIDTH && column >= 0 && column < BOARD_WIDTH) {
        ray |= SquareBit(row * BOARD_WIDTH + column);
        row += rowStep;
        column += columnStep;
    }
    return ray;
}

// The discs a move on Square flips in one direction. The run of opponent discs next to
// the square ends at the ray's nearest square without an opponent disc, and it is flipped
// when that square holds an own disc. Towards higher square numbers the nearest is the
// lowest such square, isolated by x & -x; towards lower numbers it is the highest, found
// by a bit scan (bit 0 added only keeps the scan's input nonzero; the ray masks it off
// again). Nothing branches on the board: a run is measured by arithmetic, not square by square.
template <int32_t Square, int32_t RowStep, int32_t ColumnStep>
inline uint64_t FlipsAlong(uint64_t own, uint64_t notOpponent) {
    constexpr uint64_t ray = Ray(Square, RowStep, ColumnStep);
    constexpr bool towardsHigher = RowStep * BOARD_WIDTH + ColumnStep > 0;
    // A run needs a square beyond it to be closed.
    if constexpr (std::popcount(ray) < 2) {
        return 0;
    } else if constexpr (towardsHigher) {
        const uint64_t ends = ray & notOpponent;
        const uint64_t closing = ends & (0 - ends) & own;
        return closing == 0 ? 0 : ray & (closing - 1);
    } else {
        const uint64_t ends = ray & notOpponent;
        const uint64_t nearest = SquareBit(std::bit_width(ends | 1) - 1);
        const uint64_t closing = nearest & own & ray;
        return closing == 0 ? 0 : ray & (0 - (closing << 1));
    }
}

// Row and column steps of the eight directions.
constexpr int32_t UP = -1;
constexpr int32_t DOWN = 1;
constexpr int32_t LEFT = -1;
constexpr int32_t RIGHT = 1;
constexpr int32_t SAME = 0;

template <int32_t Square>
uint64_t FlipSetAt(uint64_t own, uint64_t opponent) {
    const uint64_t notOpponent = ~opponent;
    uint64_t flips = FlipsAlong<Square, UP, RIGHT>(own, notOpponent);
    flips |= FlipsAlong<Square, SAME, RIGHT>(own, notOpponent);
    flips |= FlipsAlong<Square, DOWN, RIGHT>(own, notOpponent);
    flips |= FlipsAlong<Square, UP, LEFT>(own, notOpponent);
    flips |= FlipsAlong<Square, SAME, LEFT>(own, notOpponent);
    flips |= FlipsAlong<Square, DOWN, LEFT>(own, notOpponent);
    flips |= FlipsAlong<Square, UP, SAME>(own, notOpponent);
    flips |= FlipsAlong<Square, DOWN, SAME>(own, notOpponent);
    return flips;
}

template <std::size_t... Squares>
constexpr std::array<FlipSetFunction, BOARD_SQUARES> MakeFlipSetTable(
    std::index_sequence<Squares...>) {
    return {&FlipSetAt<static_cast<int32_t>(Squares)>...};
}

}  // namespace

constinit const std::array<FlipSetFunction, BOARD_SQUARES> FlipSetFunctions =
    MakeFlipSetTable(std::make_index_sequence<BOARD_SQUARES>{});

}  // namespace orvane
