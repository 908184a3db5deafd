#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cli/nboard/NboardClock.h"

namespace orvane::cli {
namespace {

TEST(CliNboardClock, ReadsTheClocksGameRecordsWrite) {
    struct Case {
        std::string text;
        bool ok;
        std::optional<GameClock> clock;
    };
    const std::vector<Case> cases = {
        {"15:00", true, GameClock{900, 0}},
        {"1:30:00", true, GameClock{5400, 0}},
        {"90", true, GameClock{90, 0}},
        {"2.5", true, GameClock{2.5, 0}},
        {" 05:00 ", true, GameClock{300, 0}},
        {"05:00/00:10/02:00", true, GameClock{300, 10}},
        {"05:00,L/10,N/2:00,N", true, GameClock{300, 10}},
        {"05:00//02:00", true, GameClock{300, 0}},
        {"0:00/5", true, GameClock{0, 5}},
        // Too long to mean anything: a long clock, as long as the arithmetic holds.
        {"1000000000000", true, GameClock{CLOCK_SECONDS_MOST, 0}},
        {std::string(300, '1') + ":0", true, GameClock{CLOCK_SECONDS_MOST, 0}},
        {std::string(400, '9'), true, GameClock{CLOCK_SECONDS_MOST, 0}},
        {"5:00/" + std::string(400, '9'), true, GameClock{300, CLOCK_SECONDS_MOST}},
        {"9999999:00:00", true, GameClock{CLOCK_SECONDS_MOST, 0}},
        // No time at all: an untimed game.
        {"", true, std::nullopt},
        {"0:00", true, std::nullopt},
        {"00:00//00:00", true, std::nullopt},
        // Not a clock.
        {"soon", false, std::nullopt},
        {"15:", false, std::nullopt},
        {":30", false, std::nullopt},
        {"-5", false, std::nullopt},
        {"1e3", false, std::nullopt},
        {"1:2:3:4", false, std::nullopt},
        {"5:00/x", false, std::nullopt},
        {"1/2/3/4", false, std::nullopt},
        {"/5", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const ReadClock read = ParseGameClock(c.text);
        EXPECT_EQ(read.ok, c.ok) << c.text;
        ASSERT_EQ(read.clock.has_value(), c.clock.has_value()) << c.text;
        if (!c.clock) continue;
        EXPECT_DOUBLE_EQ(read.clock->mainSeconds, c.clock->mainSeconds) << c.text;
        EXPECT_DOUBLE_EQ(read.clock->incrementSeconds, c.clock->incrementSeconds) << c.text;
    }
}

// Whatever the clock and the game, a move takes some time, and never more than half of
// what is left, nor more than a steady clock's nanoseconds hold.
TEST(CliNboardClock, BudgetStaysWithinWhatIsLeft) {
    for (const double main : {0.0, 0.5, 60.0, 900.0, CLOCK_SECONDS_MOST}) {
        for (const double increment : {0.0, 2.0, CLOCK_SECONDS_MOST}) {
            for (const double used : {0.0, 30.0, 1000.0}) {
                for (const int32_t empties : {1, 2, 20, 60}) {
                    const GameClock clock{main, increment};
                    const int32_t made = (60 - empties) / 2;
                    const double left = std::max(0.0, main + increment * made - used);
                    const double budget = MoveBudgetSeconds(clock, used, made, empties);
                    EXPECT_GT(budget, 0.0);
                    EXPECT_LE(budget, CLOCK_SECONDS_MOST);
                    EXPECT_LT(budget * 1e9, 9.2e18);
                    // Compared with a margin: 32-bit x86 may round the two sides differently.
                    if (left > 0.1) {
                        EXPECT_LE(budget, left / 2 * (1 + 1e-12));
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvane::cli
