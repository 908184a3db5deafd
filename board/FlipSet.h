#pragma once

#include <array>
#include <cstdint>

#include "board/Board.h"
#include "board/DiscMasks.h"
#include "board/TargetForms.h"

namespace orvane {

// The code of each square, made for that square at compile time, one entry per square.
using FlipSetFunction = uint64_t (*)(uint64_t own, uint64_t opponent);
extern const std::array<FlipSetFunction, BOARD_SQUARES> FlipSetFunctions;
// The same discs found by the form the target does not take (the upward directions
// looked along on the board turned upside down, or on the board as it stands: see
// FlipSet.cpp), so that the tests check both forms on every target.
extern const std::array<FlipSetFunction, BOARD_SQUARES> OtherFormFlipSetFunctions;

// The same functions reached by one direct call and a jump on the square inside it, for
// targets that check every call through a table (TABLE_CALLS_ARE_CHECKED).
uint64_t FlipSetBySwitch(uint64_t own, uint64_t opponent, int32_t square);

// The discs that a move of the side whose discs are `masks.own` on the empty `square`
// flips, as a set of squares (the placed square not in it); empty when the move is
// illegal. The same discs ApplyMove flips, found without a branch on the board.
inline uint64_t FlipSet(DiscMasks masks, int32_t square) {
    if constexpr (TABLE_CALLS_ARE_CHECKED) {
        return FlipSetBySwitch(masks.own, masks.opponent, square);
    }
    return FlipSetFunctions[square](masks.own, masks.opponent);
}

// The squares next to each square, in all eight directions.
extern const std::array<uint64_t, BOARD_SQUARES> Neighbours;

// Whether a disc of the opponent stands next to `square`. A move anywhere else flips
// nothing, and this one test, all eight directions at once, says so before any scan: the
// common answer for a move tried on an empty square far from the discs.
inline bool TouchesOpponent(DiscMasks masks, int32_t square) {
    return (masks.opponent & Neighbours[square]) != 0;
}

// The number of squares in `set`, by adding bit counts in ever wider fields: neither the
// base x86-64 instruction set nor the 32-bit target has an instruction for it.
inline int32_t SquareCount(uint64_t set) {
    set -= (set >> 1) & 0x5555555555555555;
    set = (set & 0x3333333333333333) + ((set >> 2) & 0x3333333333333333);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int32_t>((set * 0x0101010101010101) >> 56);
}

}  // namespace orvane
