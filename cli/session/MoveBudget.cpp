/*
 * Turns a game clock into the time for one move, by arithmetic alone.
 */
#include "cli/session/MoveBudget.h"

#include <algorithm>

namespace orvane::cli {
namespace {

constexpr double LEAST_BUDGET_SECONDS = 0.01;

}  // namespace

double MoveBudgetSeconds(double leftSeconds, double incrementSeconds, int32_t empties) {
    const double left = std::max(0.0, leftSeconds);
    const int32_t movesToCome = (std::max(empties, 1) + 1) / 2;
    // With 60 s left, no increment and 21 empty squares: 60 / (11 + 2), about 4.6 s.
    const double spread = left / (movesToCome + MOVE_BUDGET_RESERVE) + incrementSeconds;
    return std::max(LEAST_BUDGET_SECONDS, std::min(spread, left / 2));
}

}  // namespace orvane::cli
