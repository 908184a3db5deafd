/*
 * Words the notes shown to a person about a level: what a think may cost, and why another level
 * runs instead. The cost is modelled as two exponentials, one in midgame depth and one in empty
 * squares to solve, whose sum decides whether a note is due and whose larger part decides the
 * reason given. The note on a changed level compares the level asked for with what
 * LevelThatSearches returns, then works out the reason separately.
 */
#include "cli/session/LevelNote.h"

#include <cmath>
#include <cstdio>

#include "cli/formats/Text.h"
#include "cli/session/Levels.h"

namespace orvane::cli {
namespace {

constexpr double MIDGAME_10_PLIES_SECONDS = 0.12;
// LevelCostNote spells this factor out as "about four times" and the solve's as "about three
// times", so the wording has to follow a change to either.
constexpr double MIDGAME_PLY_FACTOR = 3.8;
constexpr double SOLVE_20_EMPTIES_SECONDS = 10.0;
constexpr double SOLVE_SQUARE_FACTOR = 3.0;

// "about 40 s", "about 3 hours", "about 2000 years".
std::string Duration(double seconds) {
    struct Unit {
        double seconds;
        const char* name;
    };
    // Largest unit first, since the loop takes the first one that fits. Seconds come last and
    // accept anything, even less than one.
    constexpr Unit UNITS[] = {
        {365.25 * 86400, "years"}, {86400, "days"}, {3600, "hours"}, {60, "minutes"}, {1, "s"}};
    if (seconds > 1e6 * UNITS[0].seconds) return "more than a million years";
    for (const Unit& unit : UNITS) {
        if (seconds >= unit.seconds || unit.seconds == 1) {
            // Two significant figures: 1500 years, not 1499.
            double count = seconds / unit.seconds;
            if (count >= 100) {
                // The step is a tenth of the leading digit's place: 347 days gives a step of 10
                // and prints as 350. Counts below 100 are just rounded to a whole number.
                const double step = std::pow(10.0, std::floor(std::log10(count)) - 1);
                count = std::round(count / step) * step;
            }
            char text[64];
            std::snprintf(text, sizeof text, "about %.0f %s", count, unit.name);
            return text;
        }
    }
    return "";
}

// The estimate's two parts: the midgame iterations and the endgame solve.
struct ThinkCost {
    // Zero means that the phase does not run.
    double midgame = 0.0;
    double solve = 0.0;
};

// Both parts can be non-zero, as a level may ask for a midgame and then a solve. A depth of 14
// gives 0.12 * 3.8^4, about 25 s, and 15 about 95 s. Solving 22 empty squares gives 10 * 3^2 = 90
// s, or 45 s for win/loss/draw only.
ThinkCost EstimatedCost(int32_t level, int32_t empties) {
    const int32_t depth = OrvaneLevelDepth(level);
    const int32_t threshold = OrvaneLevelThreshold(level);
    ThinkCost cost;
    if (depth >= 1 && depth < empties) {
        cost.midgame = MIDGAME_10_PLIES_SECONDS * std::pow(MIDGAME_PLY_FACTOR, depth - 10);
    }
    if (empties <= threshold && empties <= MOST_SOLVED_EMPTIES) {
        // The threshold has to exceed the empty squares by the whole span for an exact solve;
        // anything from equality up to that is win/loss/draw.
        const bool exact = threshold >= empties + ORVANE_WLD_SPAN;
        cost.solve = SOLVE_20_EMPTIES_SECONDS * std::pow(SOLVE_SQUARE_FACTOR, empties - 20) *
                     (exact ? 1.0 : 0.5);
    }
    return cost;
}

}  // namespace

double EstimatedThinkSeconds(int32_t level, int32_t empties) {
    const ThinkCost cost = EstimatedCost(level, empties);
    return cost.midgame + cost.solve;
}

// An estimate of exactly the limit already gets the note, and equal parts are put down to the
// midgame.
std::string LevelCostNote(int32_t level, int32_t empties, std::string_view bound) {
    const ThinkCost cost = EstimatedCost(level, empties);
    if (cost.midgame + cost.solve < LONG_THINK_SECONDS) return "";
    // What makes it long: the midgame's depth or the solve's empty squares.
    const char* why = cost.solve > cost.midgame
                          ? "each empty square more to solve costs about three times as much"
                          : "each midgame ply costs about four times the one before";
    return Cat("Level ", std::to_string(level), " at ", EmptySquares(empties), " may take ",
               Duration(cost.midgame + cost.solve), " (", why,
               "). Ctrl-C stops the think and shows its last complete result; ", bound, ".\n");
}

std::string LevelChangeNote(int32_t asked, int32_t empties) {
    const int32_t used = LevelThatSearches(asked, empties);
    if (used == asked) return "";
    const std::string level = Cat("level ", std::to_string(asked));
    const std::string instead = Cat("level ", std::to_string(used));
    const std::string squares = EmptySquares(empties);
    // With fewer than two empty squares the talk of a midgame reaching the end is skipped, and the
    // plain message at the bottom serves.
    if (DepthReachesEnd(asked, empties) && empties >= 2) {
        const std::string reach =
            Cat(level, " asks for a midgame of ", std::to_string(OrvaneLevelDepth(asked)),
                " plies with ", squares, ", which reaches the end: ");
        // This branch promises an exact solve without looking at `used`, so the limit tested here
        // must stay the one LevelThatSearches goes by.
        if (empties <= AFFORDABLE_SOLVE_EMPTIES) {
            return Cat(reach, "the position is solved exactly instead (", instead, ")");
        }
        return Cat(reach, "an exact solve of more than ", std::to_string(AFFORDABLE_SOLVE_EMPTIES),
                   " empty squares would take hours, so ", instead,
                   " is used, the deepest affordable midgame");
    }
    return Cat(level, " searches nothing with ", squares, ": ", instead, " is used instead");
}

}  // namespace orvane::cli
