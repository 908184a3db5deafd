#include "search/Think.h"

#include <algorithm>
#include <cstdio>

#include "board/ApplyMove.h"
#include "board/BoardCounts.h"
#include "board/BoardStack.h"
#include "board/EmptyList.h"
#include "eval/Evaluate.h"
#include "search/EndgameSearch.h"
#include "search/Level.h"
#include "search/MidgameSearch.h"
#include "search/MoveScore.h"
#include "search/Random.h"
#include "search/Scores.h"
#include "search/StopSignal.h"
#include "search/ThinkClock.h"
#include "search/ThinkRecord.h"

namespace orvane {
namespace {

constexpr int32_t PROGRESS_SCALE = 255;

// A midgame iteration of depth d nests to stack level d at most and an endgame solve
// from E empty squares to level E at most, so both stay below the stack's capacity.
// Boards with so few discs that a level could reach further are searched less deeply.
constexpr int32_t DEEPEST_MIDGAME_DEPTH = BOARD_STACK_LEVELS - 1;
constexpr int32_t MOST_ENDGAME_EMPTIES = BOARD_STACK_LEVELS - 1;

// The progress figure of one think: `step` of `total`, in 255ths. The total is the number
// of root moves plus two, so the figure never reaches 255 before the think ends.
struct ProgressCounter {
    int32_t total;
    int32_t step;
};

// The phase label with its number, e.g. "STD PS-3" or "EXT L-12".
enum class Phase { MidgamePass, MidgameLast, WinLossDraw, Exact };

// Room for any 32-bit number; the numbers written (depths up to 59, counts of empty
// squares) keep every label within the host's buffer.
constexpr int32_t LABEL_BUFFER_BYTES = 24;

inline void Notify() {
    if (ThinkObserver != nullptr) ThinkObserver();
}

// Every write of the think record that a host sees goes through here.
void Publish(int32_t& field, int32_t value, std::memory_order order = std::memory_order_relaxed) {
    PublishNodeCount();
    StoreField(field, value, order);
    Notify();
}

// With release, so that a host that reads the figure with acquire sees every write before it.
void StoreProgress(ThinkRecord& record, int32_t progress) {
    Publish(record.progress, progress, std::memory_order_release);
}

// The last write of a think: a host that reads it sees every earlier write.
void FinishThink(ThinkRecord& record) {
    Publish(record.progress, PROGRESS_DONE, std::memory_order_release);
}

void WriteLabel(Phase phase, int32_t number) {
    char label[LABEL_BUFFER_BYTES];
    switch (phase) {
        case Phase::MidgamePass:
            std::snprintf(label, sizeof label, "STD PS-%d", number);
            break;
        case Phase::MidgameLast:
            std::snprintf(label, sizeof label, "STD LV-%d", number);
            break;
        case Phase::WinLossDraw:
            std::snprintf(label, sizeof label, "WLD L-%d", number);
            break;
        case Phase::Exact:
            std::snprintf(label, sizeof label, "EXT L-%d", number);
            break;
    }
    PublishNodeCount();
    WriteStatusText(ThinkRecords.statusText, label);
    Notify();
}

// One step of the counted loop, before each root move it searches.
void StepProgress(ThinkRecord& record, ProgressCounter& progress) {
    ++progress.step;
    StoreProgress(record, progress.step * PROGRESS_SCALE / progress.total);
}

void Report(ThinkRecord& record, const RootMoveList& list) {
    Publish(record.bestMove, list.count > 0 ? list.moves[0] : NO_ROOT_MOVE);
    Publish(record.bestScore, list.count > 0 ? list.scores[0] : NO_MOVES);
    Publish(record.updateTime, static_cast<int32_t>(ThinkClockNow()));
}

void ClearScores(RootMoveList& list) {
    std::fill_n(list.scores, list.count, NO_MOVES);
}

// The root child on the top board, searched for the opponent to `depth` plies, scored
// for `side` by the searches' rule (MoveScore.h) within (alpha, the window's top).
int32_t SearchMidgameChild(Side side, int32_t alpha, int32_t depth) {
    BuildEmptyList(&ModuleEmptyList, TopBoard());
    const auto search = [&](NextToMove next, int32_t low, int32_t high) {
        return MidgameSearch(next == NextToMove::OPPONENT ? -side : side, low, high, depth);
    };
    return ScoreOfMove(alpha, MIDGAME_WINDOW, search,
                       [&] { return MIDGAME_DISC_SCALE * FinalScore(side); });
}

// The same for the endgame solver within (alpha, beta); no factor of 1000 here.
int32_t SolveEndgameChild(Side side, int32_t alpha, int32_t beta) {
    BuildEmptyList(&ModuleEmptyList, TopBoard());
    const int32_t balance = DiscBalance(side);
    const auto search = [&](NextToMove next, int32_t low, int32_t high) {
        return next == NextToMove::OPPONENT
                   ? EndgameSearch(-side, low, high, -balance, &ModuleEmptyList)
                   : EndgameSearch(side, low, high, balance, &ModuleEmptyList);
    };
    return ScoreOfMove(alpha, beta, search, [&] { return FinalScore(side); });
}

// Plays root move k on a fresh copy of the root and counts it.
void PlayRootMove(Side side, const RootMoveList& list, int32_t k) {
    RefreshTop();
    ApplyMove(side, TopBoard(), list.moves[k]);
    CountNode();
}

// The root's legal moves in ascending square order, each found by playing it on a copy of
// the root.
RootMoveList ListRootMoves(Side side) {
    const int8_t* const rootBoard = BoardStack[0].squares;
    RootMoveList list{};
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (rootBoard[square] != 0) continue;
        RefreshTop();
        if (ApplyMove(side, TopBoard(), square) != 0) list.moves[list.count++] = square;
    }
    return list;
}

// Swaps each move in turn with one drawn at random: exactly one draw per move, and none
// for a single move.
void ShuffleRootMoves(RootMoveList& list) {
    if (list.count <= 1) return;
    for (int32_t j = 0; j < list.count; ++j) {
        const int32_t k = NextRandom() % list.count;
        std::swap(list.moves[j], list.moves[k]);
    }
}

// The first report: the first shuffled move with no score yet, then the progress figure's
// first step. A host that sees the figure turn nonzero reads this report, not the one an
// earlier think left, so the figure comes last.
ProgressCounter ReportFirstMove(ThinkRecord& record, const RootMoveList& list) {
    const ProgressCounter progress{list.count + 2, 1};
    Publish(record.bestMove, list.count > 0 ? list.moves[0] : NO_ROOT_MOVE);
    Publish(record.bestScore, NO_MOVES);
    Publish(record.updateTime, static_cast<int32_t>(ThinkClockNow()));
    StoreProgress(record, PROGRESS_SCALE / progress.total);
    return progress;
}

// One midgame iteration of `depth` plies: every root move searched in list order, then the
// list sorted and its best reported. The last iteration, when no endgame follows, is the
// counted loop. False when the think was stopped.
bool RunMidgameIteration(Side side, RootMoveList& list, int32_t depth, bool counted,
                         ProgressCounter& progress) {
    ThinkRecord& record = *ThinkRecords.thinkRecord;
    WriteLabel(counted ? Phase::MidgameLast : Phase::MidgamePass, depth);
    int32_t alpha = -MIDGAME_WINDOW;
    ClearScores(list);
    for (int32_t k = 0; k < list.count; ++k) {
        if (counted) StepProgress(record, progress);
        PlayRootMove(side, list, k);
        const int32_t score =
            depth == 1 ? Evaluate(TopBoard(), side) : SearchMidgameChild(side, alpha, depth - 1);
        if (ThinkStopRequested()) return false;
        list.scores[k] = score;
        alpha = std::max(alpha, score);
    }
    SortRootMoves(&list);
    Report(record, list);
    return true;
}

// Iterative deepening from depth 1, when more squares are empty than the depth reaches.
// False when the think was stopped.
bool RunMidgame(Side side, RootMoveList& list, int32_t depth, bool endgame,
                ProgressCounter& progress) {
    RefreshTop();
    if (CountEmpties() <= depth || depth < 1) return true;
    const int32_t lastDepth = std::min(depth, DEEPEST_MIDGAME_DEPTH);
    for (int32_t d = 1; d <= lastDepth; ++d) {
        const bool counted = d == lastDepth && !endgame;
        if (!RunMidgameIteration(side, list, d, counted, progress)) return false;
    }
    return true;
}

// The solve of the last empty squares in the order the midgame left: win/loss/draw at the
// threshold and one below, exact further on. The first move that reaches beta ends it. It
// is always the counted loop. False when the think was stopped.
bool RunEndgame(Side side, RootMoveList& list, int32_t threshold, ProgressCounter& progress) {
    ThinkRecord& record = *ThinkRecords.thinkRecord;
    RefreshTop();
    const int32_t empties = CountEmpties();
    const bool winLossDraw = empties > threshold - WLD_SPAN;
    WriteLabel(winLossDraw ? Phase::WinLossDraw : Phase::Exact, empties);
    int32_t alpha = winLossDraw ? -WLD_WINDOW : -EXACT_WINDOW;
    const int32_t beta = winLossDraw ? WLD_WINDOW : EXACT_WINDOW;
    ClearScores(list);
    for (int32_t k = 0; k < list.count; ++k) {
        StepProgress(record, progress);
        PlayRootMove(side, list, k);
        const int32_t score = SolveEndgameChild(side, alpha, beta);
        if (ThinkStopRequested()) return false;
        list.scores[k] = score;
        if (score > alpha) {
            alpha = score;
            if (score >= beta) break;  // the moves not searched keep NO_MOVES
        }
    }
    SortRootMoves(&list);
    Report(record, list);
    return true;
}

}  // namespace

ThinkReportObserver ThinkObserver = nullptr;

void SortRootMoves(RootMoveList* list) {
    for (int32_t pass = 1; pass < list->count; ++pass) {
        for (int32_t j = 0; j < list->count - pass; ++j) {
            if (list->scores[j + 1] > list->scores[j]) {
                std::swap(list->moves[j], list->moves[j + 1]);
                std::swap(list->scores[j], list->scores[j + 1]);
            }
        }
    }
}

void Think(const int8_t* board) {
    // Level 0 holds the root, the top (level 1) is where root moves are played.
    BoardLevel root(board);
    ThinkRecord& record = *ThinkRecords.thinkRecord;
    TakeUpNodeCount();

    const Side side = LoadField(record.side);
    const int32_t level = LoadField(record.level);
    const int32_t depth = LevelDepth(level);
    const int32_t threshold = LevelThreshold(level);

    RefreshTop();
    const int32_t empties = CountEmpties();
    const bool endgame = empties <= threshold && empties <= MOST_ENDGAME_EMPTIES;

    SeedRandom(ThinkClockNow());
    RootMoveList list = ListRootMoves(side);
    ShuffleRootMoves(list);
    ProgressCounter progress = ReportFirstMove(record, list);

    if (list.count == 1) {
        WriteStatusText(ThinkRecords.statusText, "NoBranch");
        Notify();
        FinishThink(record);
        return;
    }
    // A stopped think leaves the count where it stopped.
    if (!RunMidgame(side, list, depth, endgame, progress) ||
        (endgame && !RunEndgame(side, list, threshold, progress))) {
        PublishNodeCount();
        return;
    }
    FinishThink(record);
}

}  // namespace orvane
