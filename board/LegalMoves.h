#pragma once

#include <cstdint>

#include "board/Board.h"
#include "board/DiscMasks.h"

namespace orvane {

// The squares where a side may move, as one bit per square (bit s for square s), so that
// the midgame loop calls ApplyMove only for moves that it will play. The set is exactly
// the squares where ApplyMove would flip something.

// Shifts a bit set one step in a direction: by STEP squares towards higher squares when
// STEP > 0, towards lower ones when STEP < 0.
template <int32_t STEP>
constexpr uint64_t Shifted(uint64_t bits) {
    if constexpr (STEP > 0) {
        return bits << STEP;
    } else {
        return bits >> -STEP;
    }
}

// The squares reached from an own disc by stepping STEP over one to six discs of `runs`:
// those where a move captures back towards -STEP. `runs` holds the opponent's discs that
// may lie inside such a run; for a step with a sideways part it leaves out columns 0 and
// 7, so that no run wraps from one row into the next. Runs of one and two are found step
// by step, then lengthened two squares at a time through pairs of neighbouring run discs.
template <int32_t STEP>
constexpr uint64_t SquaresBeyondRuns(uint64_t own, uint64_t runs) {
    uint64_t run = Shifted<STEP>(own) & runs;
    run |= Shifted<STEP>(run) & runs;
    const uint64_t pairs = runs & Shifted<STEP>(runs);
    run |= Shifted<2 * STEP>(run) & pairs;
    run |= Shifted<2 * STEP>(run) & pairs;
    return Shifted<STEP>(run);
}

// The empty squares where `own` captures at least one disc of `opponent`.
constexpr uint64_t LegalMoveBits(uint64_t own, uint64_t opponent) {
    constexpr uint64_t INNER_COLUMNS = 0x7E7E7E7E7E7E7E7E;
    const uint64_t inner = opponent & INNER_COLUMNS;
    const uint64_t reached = SquaresBeyondRuns<1>(own, inner) | SquaresBeyondRuns<-1>(own, inner) |
                             SquaresBeyondRuns<8>(own, opponent) |
                             SquaresBeyondRuns<-8>(own, opponent) |
                             SquaresBeyondRuns<7>(own, inner) | SquaresBeyondRuns<-7>(own, inner) |
                             SquaresBeyondRuns<9>(own, inner) | SquaresBeyondRuns<-9>(own, inner);
    return reached & ~(own | opponent);
}

// The squares of `board` where `side` may move.
inline uint64_t LegalMoveBits(Side side, const int8_t* board) {
    const DiscMasks masks = DiscMasksOf(side, board);
    return LegalMoveBits(masks.own, masks.opponent);
}

}  // namespace orvane
