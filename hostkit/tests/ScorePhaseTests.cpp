/*
 * Checks the two free functions that work on label text alone, PhaseBefore and ResultReach, with
 * fixed tables; no module is loaded and no ScorePhase is built.
 */
#include "hostkit/ScorePhase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::hostkit {
namespace {

TEST(HostKitScorePhase, PhaseBefore) {
    struct Case {
        std::string label;
        int32_t level;
        int32_t empties;
        std::string before;
    };
    // The endgame rows rest on OrvaneLevelDepth: level 1018 must give 10, and level 22 either less
    // than 1 or at least 20.
    const std::vector<Case> cases = {
        {"STD PS-5", 1018, 40, "STD PS-4"},
        {"STD LV-10", 1018, 40, "STD PS-9"},
        {"STD PS-1", 1018, 40, ""},
        {"EXT L-16", 1018, 16, "STD PS-10"},
        {"WLD L-18", 1018, 18, "STD PS-10"},
        {"EXT L-8", 1018, 8, ""},  // no midgame: 8 <= 10
        {"EXT L-20", 22, 20, ""},
        {"NoBranch", 1018, 30, ""},
        {"", 1018, 30, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PhaseBefore(c.label, c.level, c.empties), c.before)
            << c.label << " at level " << c.level;
    }
}

TEST(HostKitScorePhase, ReachOrdersMidgameBelowSolves) {
    const std::vector<std::string> ascending = {"",          "STD PS-1", "STD LV-2", "STD PS-9",
                                                "STD LV-30", "WLD L-20", "EXT L-24"};
    // Comparing neighbours is enough to order the whole list, whose reaches are 0, 1, 2, 9, 30,
    // 1000 and 2000.
    for (size_t i = 1; i < ascending.size(); ++i) {
        EXPECT_LT(ResultReach(ascending[i - 1]), ResultReach(ascending[i])) << ascending[i];
    }
    EXPECT_EQ(ResultReach("STD PS-7"), ResultReach("STD LV-7"));
}

}  // namespace
}  // namespace orvane::hostkit
