#include "board/FlipSet.h"

#include <bit>
#include <cstddef>
#include <utility>

#include "board/TargetForms.h"

namespace orvane {
namespace {

// Row and column steps of the directions; the upward ones are taken downward on the board
// turned upside down where that is cheap (below).
constexpr int32_t DOWN = 1;
constexpr int32_t UP = -1;
constexpr int32_t LEFT = -1;
constexpr int32_t RIGHT = 1;
constexpr int32_t SAME = 0;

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

// The discs a move on Square flips in one direction. The run of opponent discs next to the
// square ends at the ray's nearest square without an opponent disc, and it is flipped when
// that square holds an own disc. Nothing branches on the board: the run is measured by
// arithmetic, not square by square, in 64 bits or in two 32-bit halves alike.
template <int32_t Square, int32_t RowStep, int32_t ColumnStep>
inline uint64_t FlipsAlong(uint64_t own, uint64_t notOpponent) {
    constexpr uint64_t ray = Ray(Square, RowStep, ColumnStep);
    constexpr bool towardsHigher = RowStep * BOARD_WIDTH + ColumnStep > 0;
    const uint64_t ends = ray & notOpponent;
    if constexpr (std::popcount(ray) < 2) {
        return 0;  // a run needs a square beyond it to be closed
    } else if constexpr (towardsHigher) {
        // The nearest is the lowest square of `ends`, isolated by x & -x; the run is the
        // ray below it, or nothing when it holds no own disc.
        const uint64_t closing = ends & (0 - ends) & own;
        return ray & (closing - static_cast<uint64_t>(closing != 0));
    } else if constexpr (RowStep == SAME) {
        // Leftward the nearest is the highest square of `ends`, and the whole row lies in
        // one 32-bit half of the masks: a bit scan of that half (its lowest bit added only
        // keeps the input nonzero; the ray masks it off again). The run is the ray above it.
        constexpr int32_t half = Square / 32 * 32;
        const auto endsInHalf = static_cast<uint32_t>(ends >> half);
        const uint64_t nearest = SquareBit(half + std::bit_width(endsInHalf | 1) - 1);
        const uint64_t closing = nearest & own & ray;
        return ray & (0 - (closing << 1));
    } else {
        // Upward, where the board is not turned (below): the nearest is again the highest
        // square of `ends`, found by one count of leading zeros over all 64 bits.
        const uint64_t nearest = SquareBit(63 - std::countl_zero(ends | 1));
        const uint64_t closing = nearest & own & ray;
        return ray & (0 - (closing << 1));
    }
}

// The board turned upside down: row r becomes row 7 - r, square s becomes s ^ 56. Upward
// directions become downward ones there, which the lowest-bit rule serves.
inline uint64_t TurnedUpsideDown(uint64_t squares) {
    return __builtin_bswap64(squares);
}
constexpr int32_t TURNED_SQUARE = 56;

template <int32_t Square, bool TURNING>
uint64_t FlipSetAt(uint64_t own, uint64_t opponent) {
    const uint64_t notOpponent = ~opponent;
    uint64_t flips = FlipsAlong<Square, SAME, RIGHT>(own, notOpponent);
    flips |= FlipsAlong<Square, DOWN, RIGHT>(own, notOpponent);
    flips |= FlipsAlong<Square, SAME, LEFT>(own, notOpponent);
    flips |= FlipsAlong<Square, DOWN, LEFT>(own, notOpponent);
    flips |= FlipsAlong<Square, DOWN, SAME>(own, notOpponent);

    if constexpr (TURNING) {
        constexpr int32_t turned = Square ^ TURNED_SQUARE;
        const uint64_t turnedOwn = TurnedUpsideDown(own);
        const uint64_t turnedNotOpponent = TurnedUpsideDown(notOpponent);
        uint64_t upward = FlipsAlong<turned, DOWN, RIGHT>(turnedOwn, turnedNotOpponent);
        upward |= FlipsAlong<turned, DOWN, LEFT>(turnedOwn, turnedNotOpponent);
        upward |= FlipsAlong<turned, DOWN, SAME>(turnedOwn, turnedNotOpponent);
        return flips | TurnedUpsideDown(upward);
    } else {
        flips |= FlipsAlong<Square, UP, RIGHT>(own, notOpponent);
        flips |= FlipsAlong<Square, UP, LEFT>(own, notOpponent);
        return flips | FlipsAlong<Square, UP, SAME>(own, notOpponent);
    }
}

constexpr std::array<uint64_t, BOARD_SQUARES> MakeNeighbours() {
    std::array<uint64_t, BOARD_SQUARES> neighbours{};
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        const int32_t row = square / BOARD_WIDTH;
        const int32_t column = square % BOARD_WIDTH;
        for (int32_t r = row - 1; r <= row + 1; ++r) {
            for (int32_t c = column - 1; c <= column + 1; ++c) {
                const bool inside = r >= 0 && r < BOARD_WIDTH && c >= 0 && c < BOARD_WIDTH;
                if (inside && (r != row || c != column)) {
                    neighbours[square] |= SquareBit(r * BOARD_WIDTH + c);
                }
            }
        }
    }
    return neighbours;
}

template <bool TURNING, std::size_t... Squares>
constexpr std::array<FlipSetFunction, BOARD_SQUARES> MakeFlipSetTable(
    std::index_sequence<Squares...>) {
    return {&FlipSetAt<static_cast<int32_t>(Squares), TURNING>...};
}

// One comparison with each square in turn, which the compiler makes into one jump.
template <std::size_t... Squares>
uint64_t FlipSetOnSquare(uint64_t own, uint64_t opponent, int32_t square,
                         std::index_sequence<Squares...>) {
    uint64_t flips = 0;
    const auto at = [&]<std::size_t Square>() {
        if (square != static_cast<int32_t>(Square)) return false;
        flips = FlipSetAt<static_cast<int32_t>(Square), TURNING_IS_CHEAP>(own, opponent);
        return true;
    };
    (at.template operator()<Squares>() || ...);
    return flips;
}

}  // namespace

uint64_t FlipSetBySwitch(uint64_t own, uint64_t opponent, int32_t square) {
    return FlipSetOnSquare(own, opponent, square, std::make_index_sequence<BOARD_SQUARES>{});
}

constinit const std::array<uint64_t, BOARD_SQUARES> Neighbours = MakeNeighbours();

constinit const std::array<FlipSetFunction, BOARD_SQUARES> FlipSetFunctions =
    MakeFlipSetTable<TURNING_IS_CHEAP>(std::make_index_sequence<BOARD_SQUARES>{});

constinit const std::array<FlipSetFunction, BOARD_SQUARES> OtherFormFlipSetFunctions =
    MakeFlipSetTable<!TURNING_IS_CHEAP>(std::make_index_sequence<BOARD_SQUARES>{});

}  // namespace orvane
