#pragma once

#include <bit>
#include <cstdint>

#include "board/Board.h"
#include "board/DiscMasks.h"
#include "board/FlipSet.h"
#include "board/PerDirectionApplyMove.h"
#include "board/TargetForms.h"

namespace orvane {

// Writes `side` on `square` and on every square of `flips`, and on no other square;
// returns the number of discs in `flips`.
inline int32_t PlaceMove(Side side, int8_t* board, int32_t square, uint64_t flips) {
    const int8_t own = static_cast<int8_t>(side);
    board[square] = own;
    int32_t flipped = 0;
    for (; flips != 0; flips &= flips - 1) {
        board[std::countr_zero(flips)] = own;
        ++flipped;
    }
    return flipped;
}

// ApplyMove on the masks: the board is read as two masks and the flipped discs are found
// by arithmetic on them, with no branch per square; only the placed square and the flipped
// discs are written. Where square sets do not fit in registers (TargetForms.h) the
// per-direction scan (PerDirectionApplyMove.h) is faster. Both forms are built and tested
// on every target.
inline int32_t MaskApplyMove(Side side, int8_t* board, int32_t square) {
    const DiscMasks masks = DiscMasksOf(side, board);
    if (!TouchesOpponent(masks, square)) return 0;
    const uint64_t flips = FlipSet(masks, square);
    if (flips == 0) return 0;
    return PlaceMove(side, board, square, flips);
}

inline int32_t MaskCountFlips(Side side, const int8_t* board, int32_t square) {
    const DiscMasks masks = DiscMasksOf(side, board);
    if (!TouchesOpponent(masks, square)) return 0;
    return SquareCount(FlipSet(masks, square));
}

// Plays `side` on the empty `square` of `board` in place and returns the number of
// opponent discs flipped (the placed disc not counted). 0 means the move is illegal
// and the board is byte for byte unchanged. The caller guarantees board[square] == 0.
// Uses nothing but its arguments and constant tables, so any thread may call it.
inline int32_t ApplyMove(Side side, int8_t* board, int32_t square) {
    if constexpr (SQUARE_SETS_FIT_IN_REGISTERS) return MaskApplyMove(side, board, square);
    return PerDirectionApplyMove(side, board, square);
}

// The number ApplyMove would return for the same arguments, without writing the board.
inline int32_t CountFlips(Side side, const int8_t* board, int32_t square) {
    if constexpr (SQUARE_SETS_FIT_IN_REGISTERS) return MaskCountFlips(side, board, square);
    return PerDirectionCountFlips(side, board, square);
}

}  // namespace orvane
