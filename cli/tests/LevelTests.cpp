#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/session/LevelNote.h"
#include "cli/session/Levels.h"

namespace orvane::cli {
namespace {

struct LevelCase {
    int32_t level;
    int32_t empties;
    int32_t expected;
};

// Levels that search keep their figure; a depth that reaches the end becomes the measured
// exact solve within 26 empty squares and the deepest affordable midgame further out; the
// others get the nearest level that searches: the depth within the position, or the
// threshold over a single empty square.
TEST(CliLevels, LevelThatSearches) {
    const LevelCase cases[] = {
        {1018, 60, 1018},  // midgame runs
        {1018, 16, 1018},  // exact solve runs
        {6099, 60, 1499},  // depth 60 at the opening: the deepest affordable midgame
        {2720, 27, 1420},  // one square beyond the affordable solve
        {1500, 14, 816},   // self-play near the end: the exact solve, after 8 plies
        {1500, 8, 10},     // few empty squares: the solve alone
        {2000, 19, 821},   // 8 plies up to 19 empty squares
        {2128, 22, 2128},  // threshold 28 covers 22 empty squares
        {2120, 22, 2120},  // depth 21 below 22 empties
        {2220, 22, 1424},  // depth 22 at 22 empties: solved after 14 plies
        {6020, 22, 1424},  // the deepest NBoard depth at 22 empties
        {2620, 26, 1428},  // the largest solve the host runs on its own, after 14 plies
        {5, 30, 105},      // no midgame depth and the threshold below the empties
        {0, 60, 100},      // the empty level at the opening
        {300, 1, 301},     // one empty square: no depth fits, the threshold covers it
        {99, 1, 99},       // a threshold above the empties already solves it
        {200, 2, 4},       // two empty squares: solved
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " at " << c.empties);
        EXPECT_EQ(LevelThatSearches(c.level, c.empties), c.expected);
        EXPECT_TRUE(LevelSearches(LevelThatSearches(c.level, c.empties), c.empties));
    }
}

// Every level on every count of empty squares ends up searching.
TEST(CliLevels, EveryDerivedLevelSearches) {
    for (int32_t level = 0; level <= LEVEL_MAX; ++level) {
        for (int32_t empties = 1; empties <= 60; ++empties) {
            const int32_t derived = LevelThatSearches(level, empties);
            ASSERT_TRUE(LevelSearches(derived, empties)) << level << " at " << empties;
            ASSERT_GE(derived, 0);
            ASSERT_LE(derived, LEVEL_MAX);
        }
    }
}

// NBoard's depth D plays D plies and solves from D + 8 empty squares, but never from more
// than 20.
TEST(CliLevels, NboardDepthCapsTheThresholdAtTwenty) {
    const std::vector<LevelCase> cases = {
        {1, 0, 109}, {11, 0, 1119}, {12, 0, 1220}, {13, 0, 1320}, {20, 0, 2020}, {60, 0, 6020},
    };
    for (const LevelCase& c : cases)
        EXPECT_EQ(NboardDepthLevel(c.level), c.expected) << "depth " << c.level;
}

// A long think is announced with what makes it long: the midgame's depth or the solve's
// empty squares; a short one not at all.
TEST(CliLevels, ACostNoteSaysWhatMakesTheThinkLong) {
    struct Case {
        int32_t level;
        int32_t empties;
        std::string said;  // empty: no note
    };
    const Case cases[] = {
        {3000, 57, "Level 3000 at 57 empty squares may take about 1500 years (each midgame ply"},
        {282, 58, "(each empty square more to solve costs about three times as much)"},
        {2030, 30, "(each empty square more to solve costs about three times as much)"},
        {1018, 57, ""},
        {1018, 18, ""},
    };
    for (const Case& c : cases) {
        const std::string note = LevelCostNote(c.level, c.empties, "BOUND");
        if (c.said.empty()) {
            EXPECT_EQ(note, "") << c.level << " at " << c.empties;
        } else {
            EXPECT_NE(note.find(c.said), std::string::npos) << note;
            EXPECT_NE(note.find("last complete result; BOUND.\n"), std::string::npos) << note;
        }
    }
}

}  // namespace
}  // namespace orvane::cli
