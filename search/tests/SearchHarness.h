#pragma once

// Runs the engine's searches on a given position the way the root driver does (the
// position on top of a freshly set-up BoardStack, its empty squares in the module's list,
// a record of the test's own counting the nodes) and checks that each call leaves the
// stack and the list as it found them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "board/BoardCounts.h"
#include "board/BoardStack.h"
#include "board/EmptyList.h"
#include "board/TargetForms.h"
#include "eval/PatternTables.h"
#include "search/EndgameSearch.h"
#include "search/MidgameSearch.h"
#include "search/StopSignal.h"
#include "search/ThinkRecord.h"
#include "testsupport/RandomPositions.h"

namespace orvane::testing {

// Every node form of this build that this processor runs: the searches are checked in each.
inline std::vector<NodeForm> FormsThatRunHere() {
    std::vector<NodeForm> forms;
    for (const NodeForm form : NODE_FORMS) {
        if (NodeFormRunsHere(form)) forms.push_back(form);
    }
    return forms;
}

// Makes the searches take `form` for the scope that holds it.
class ChosenForm {
  public:
    explicit ChosenForm(NodeForm form) : trace_(__FILE__, __LINE__, NodeFormName(form)) {
        ChosenNodeForm = form;
    }
    ~ChosenForm() { ChosenNodeForm = WidestNodeForm; }
    ChosenForm(const ChosenForm&) = delete;
    ChosenForm& operator=(const ChosenForm&) = delete;

  private:
    ::testing::ScopedTrace trace_;
};

// Points the think's records at the test's own for the lifetime of the object.
class LocalRecords {
  public:
    LocalRecords() : saved_(ThinkRecords) { ThinkRecords = {&record, statusText}; }
    ~LocalRecords() { ThinkRecords = saved_; }
    LocalRecords(const LocalRecords&) = delete;
    LocalRecords& operator=(const LocalRecords&) = delete;

    ThinkRecord record{};
    char statusText[STATUS_TEXT_BYTES] = {};

  private:
    ReportRecords saved_;
};

struct SearchResult {
    int32_t score;
    int32_t nodes;
};

// Everything a search may not change: the top, every board at or below it, the list.
struct StackSnapshot {
    int32_t topLevel;
    std::array<StackBoard, BOARD_STACK_LEVELS> boards;
    EmptyList list;

    static StackSnapshot Take(const EmptyList& list) {
        StackSnapshot snapshot{TopLevel(), {}, list};
        std::memcpy(snapshot.boards.data(), BoardStack, sizeof BoardStack);
        return snapshot;
    }

    void ExpectUnchanged(const EmptyList& now) const {
        ASSERT_EQ(TopLevel(), topLevel);
        for (int32_t level = 0; level <= topLevel; ++level) {
            EXPECT_EQ(std::memcmp(BoardStack[level].squares, boards[level].squares, BOARD_SQUARES),
                      0)
                << "board at level " << level << " changed";
        }
        ASSERT_EQ(now.count, list.count);
        for (int32_t i = 0; i < list.count; ++i)
            EXPECT_EQ(now.squares[i], list.squares[i]);
    }
};

// Each runs the search as a think does, between taking up and publishing the node count,
// which WebAssembly keeps apart from the record meanwhile (ThinkRecord.h).
inline SearchResult RunMidgame(const BoardArray& board, Side side, int32_t alpha, int32_t beta,
                               int32_t depth) {
    LocalRecords records;
    SetUpBoardStack(board.data());
    BuildEmptyList(&ModuleEmptyList, TopBoard());
    const StackSnapshot before = StackSnapshot::Take(ModuleEmptyList);
    TakeUpNodeCount();
    const int32_t score = MidgameSearch(side, alpha, beta, depth);
    PublishNodeCount();
    before.ExpectUnchanged(ModuleEmptyList);
    return {score, records.record.nodeCount};
}

// The endgame solver with the position's exact balance, from a list of the caller's own.
inline SearchResult RunEndgame(const BoardArray& board, Side side, int32_t alpha, int32_t beta) {
    LocalRecords records;
    SetUpBoardStack(board.data());
    EmptyList list;
    BuildEmptyList(&list, TopBoard());
    const StackSnapshot before = StackSnapshot::Take(list);
    TakeUpNodeCount();
    const int32_t score =
        EndgameSearch(side, alpha, beta, DiscBalanceOf(board.data(), side), &list);
    PublishNodeCount();
    before.ExpectUnchanged(list);
    return {score, records.record.nodeCount};
}

// Marks every level above the root's working board, so that the highest level a search
// wrote shows afterwards.
inline constexpr int8_t UNTOUCHED = 0x55;

inline void MarkUpperLevels() {
    for (int32_t level = 2; level < BOARD_STACK_LEVELS; ++level) {
        std::memset(BoardStack[level].squares, UNTOUCHED, BOARD_SQUARES);
    }
}

inline int32_t HighestLevelWritten() {
    for (int32_t level = BOARD_STACK_LEVELS - 1; level >= 2; --level) {
        if (BoardStack[level].squares[0] != UNTOUCHED) return level;
    }
    return 1;
}

// Builds the evaluation tables once for a test suite.
class SearchTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { BuildPatternTables(); }
    void SetUp() override { ClearThinkStop(); }
};

// -1, 0 or +1: the outcome a win/loss/draw result stands for.
inline int32_t Sign(int32_t value) {
    return (value > 0) - (value < 0);
}

// X's move on square 62 flips 61 and ends the game 34 to 29 with square 63 empty, on
// which neither side can play.
inline constexpr const char* CLOSING_BOARD =
    "OOOOOOOO"
    "OOOOOXOO"
    "XXOXXXOO"
    "XXXOXXOO"
    "XXXXOXOO"
    "XXXXXOOO"
    "XXXXXXOO"
    "XXXXXO--";

// No empty square: no move for either side.
inline constexpr const char* FULL_BOARD =
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "XXXXXXXX"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO"
    "OOOOOOOO";

}  // namespace orvane::testing
