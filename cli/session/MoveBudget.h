#pragma once

#include <cstdint>

namespace orvane::cli {

// The seconds a move may take under a game clock: the side's time `leftSeconds` spread over
// its moves still to come (half the empty squares, rounded up) and MOVE_BUDGET_RESERVE more,
// plus the increment it gets after the move; never more than half of what is left, never
// less than a few milliseconds.
inline constexpr int32_t MOVE_BUDGET_RESERVE = 2;
double MoveBudgetSeconds(double leftSeconds, double incrementSeconds, int32_t empties);

}  // namespace orvane::cli
