#pragma once

#include <cstdint>

#include "board/DiscMasks.h"
#include "board/TargetForms.h"

namespace orvane {

// A set of squares asked of one square at a time, each taken out once: the legal squares a
// midgame node has not played yet, tried in the order of the empty-square list. Where a
// 64-bit set is no register (TargetForms.h) it is kept as two 32-bit halves, so that asking
// for a square is a shift of one half rather than a 64-bit mask built and tested in a
// register pair or an SSE2 register.
template <bool IN_ONE_REGISTER = SQUARE_SETS_FIT_IN_REGISTERS>
class SquaresLeft;

template <>
class SquaresLeft<true> {
  public:
    explicit SquaresLeft(uint64_t squares) : squares_(squares) {}
    bool Has(int32_t square) const { return (squares_ & SquareBit(square)) != 0; }
    void TakeOut(int32_t square) { squares_ ^= SquareBit(square); }
    bool IsEmpty() const { return squares_ == 0; }

  private:
    uint64_t squares_;
};

template <>
class SquaresLeft<false> {
  public:
    explicit SquaresLeft(uint64_t squares)
        : halves_{static_cast<uint32_t>(squares), static_cast<uint32_t>(squares >> 32)} {}
    bool Has(int32_t square) const { return ((halves_[square >> 5] >> (square & 31)) & 1) != 0; }
    void TakeOut(int32_t square) { halves_[square >> 5] ^= uint32_t{1} << (square & 31); }
    bool IsEmpty() const { return (halves_[0] | halves_[1]) == 0; }

  private:
    uint32_t halves_[2];
};

}  // namespace orvane
