// Thinks stopped from another thread at arbitrary moments, at levels whose searches would
// run for hours: the think returns soon after the stop, leaves the stack at its bottom,
// writes nothing once it has returned, and the next think does not depend on it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "board/BoardStack.h"
#include "search/Scores.h"
#include "search/StopSignal.h"
#include "search/Think.h"
#include "search/tests/BoardText.h"
#include "search/tests/SearchHarness.h"
#include "search/tests/SearchReference.h"
#include "search/tests/ThinkHarness.h"

namespace orvane {
namespace {

using namespace orvane::testing;

using ThinkStopTest = SearchTest;

// A board with only three discs, 61 squares empty.
constexpr const char* THREE_DISC_BOARD =
    "--------"
    "--------"
    "--------"
    "---OX---"
    "----X---"
    "--------"
    "--------"
    "--------";

BoardArray AfterOneMove() {
    BoardArray board = InitialBoard();
    ApplyMove(1, board.data(), 19);
    return board;
}

// Runs a think on a thread of its own and asks it to stop after `delay`; returns the
// record as it stood when Think returned.
ThinkRecord ThinkStoppedAfter(const BoardArray& board, Side side, int32_t level,
                              std::chrono::milliseconds delay) {
    LocalRecords records;
    records.record.side = side;
    records.record.level = level;
    SetThinkClock(TestClock);
    ClearThinkStop();
    std::thread thinker([&] { Think(board.data()); });
    std::this_thread::sleep_for(delay);
    RequestThinkStop();
    thinker.join();
    SetThinkClock(nullptr);
    const ThinkRecord returned = records.record;
    // Nothing writes to the record once the think has returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(std::memcmp(&returned, &records.record, sizeof returned), 0);
    EXPECT_EQ(TopLevel(), 0);
    ClearThinkStop();
    return returned;
}

struct DeepCase {
    const char* name;
    BoardArray board;
    Side side;
    int32_t level;
};

TEST_F(ThinkStopTest, DeepLevelsStopSoonAndStayWithinTheStack) {
    const std::vector<DeepCase> cases = {
        {"initial position, level 9999", InitialBoard(), 1, 9999},
        {"initial position, level 5999", InitialBoard(), 1, 5999},
        {"initial position, level 5960", InitialBoard(), 1, 5960},
        {"59 empty squares, level 59 (win/loss/draw from 59)", AfterOneMove(), -1, 59},
        {"59 empty squares, level 5859", AfterOneMove(), -1, 5859},
        {"three discs, level 6099", BoardFromText(THREE_DISC_BOARD), 1, 6099},
        {"three discs, level 99", BoardFromText(THREE_DISC_BOARD), 1, 99},
    };
    for (const DeepCase& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const ThinkRecord record =
            ThinkStoppedAfter(c.board, c.side, c.level, std::chrono::milliseconds(50));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(5)) << c.name;
        EXPECT_GE(record.bestMove, 0) << c.name;
        EXPECT_LT(record.bestMove, BOARD_SQUARES) << c.name;
    }
}

// The first dive of a search goes as deep as the game lasts: a midgame call of depth 58
// and a solve of 58 squares, from the root's working board as a think at the deepest
// levels makes them, nest close to the stack's last level (and, under the address
// sanitizer, are seen never to pass it).
TEST_F(ThinkStopTest, DeepestCallsReachTheLastLevel) {
    const BoardArray board = AfterOneMove();
    for (int32_t kind = 0; kind < 2; ++kind) {
        // The first dive takes a few milliseconds; a loaded machine may need longer, so a
        // search stopped before it got there is run again with more time.
        int32_t highest = 0;
        for (const int32_t milliseconds : {20, 200, 2000}) {
            LocalRecords records;
            ClearThinkStop();
            BoardArray child = board;
            ApplyMove(-1, child.data(), 18);
            SetUpBoardStack(child.data());
            MarkUpperLevels();
            BuildEmptyList(&ModuleEmptyList, TopBoard());
            std::thread searcher([&] {
                if (kind == 0) {
                    MidgameSearch(1, -MIDGAME_WINDOW, MIDGAME_WINDOW, 58);
                } else {
                    EndgameSearch(1, -WLD_WINDOW, WLD_WINDOW, DiscBalanceOf(child.data(), 1),
                                  &ModuleEmptyList);
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            RequestThinkStop();
            searcher.join();
            ClearThinkStop();
            EXPECT_EQ(TopLevel(), 1);
            highest = HighestLevelWritten();
            if (highest >= BOARD_STACK_LEVELS - 10) break;
        }
        EXPECT_GE(highest, BOARD_STACK_LEVELS - 10) << "kind " << kind;
    }
}

TEST_F(ThinkStopTest, ThinkAfterAStoppedOneEqualsAFreshOne) {
    const Position position = PositionsWithEmpties(3, 26, 1)[0];
    const ThinkOutcome fresh = RunThink(position.board, position.side, 714);
    ThinkStoppedAfter(position.board, position.side, 1020, std::chrono::milliseconds(30));
    const ThinkOutcome after = RunThink(position.board, position.side, 714);
    EXPECT_EQ(std::memcmp(&fresh.record, &after.record, sizeof(ThinkRecord)), 0);
    EXPECT_EQ(fresh.trace.labels, after.trace.labels);
}

}  // namespace
}  // namespace orvane
