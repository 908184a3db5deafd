#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane::cli {

// A game's clock as a GGF record gives it in TI[..]: each player's main time and the time
// added after each of his moves.
struct GameClock {
    double mainSeconds = 0.0;
    double incrementSeconds = 0.0;
};

// The longest main time or increment a clock holds: a year. A clock written longer (up to
// digits no number holds) means a long game, and is read as this; so the budgets and
// deadlines computed from it stay within what their arithmetic holds.
inline constexpr double CLOCK_SECONDS_MOST = 365.0 * 24 * 60 * 60;

// "15:00", "1:30:00", "90" or "5:00/10/2:00" (main time, increment and extension; the
// extension is not relied upon); each part may carry a ",flag", which is ignored. nullopt
// for an empty value or a clock of no time at all, both an untimed game; a text that is
// not a clock is an error.
struct ReadClock {
    std::optional<GameClock> clock;
    bool ok = true;
};
ReadClock ParseGameClock(std::string_view text);

// The seconds a move may take (see MoveBudgetSeconds in MoveBudget.h) with the side's time
// left: its main time, plus an increment for each move made, minus the time used; at most
// CLOCK_SECONDS_MOST.
double MoveBudgetSeconds(const GameClock& clock, double usedSeconds, int32_t movesMade,
                         int32_t empties);

}  // namespace orvane::cli
