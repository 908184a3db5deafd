#pragma once

// Runs whole thinks on the test's thread with a fixed clock and records what a host
// would have seen: the sequence of labels, of progress figures and of reports.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "search/Random.h"
#include "search/Think.h"
#include "search/ThinkClock.h"
#include "search/ThinkRecord.h"
#include "search/tests/HostView.h"
#include "search/tests/SearchHarness.h"
#include "testsupport/RandomPositions.h"

namespace orvane::testing {

// The clock every think of the tests reads, and so the shuffle's seed.
inline constexpr uint32_t TEST_CLOCK = 1234567;
inline uint32_t TestClock() {
    return TEST_CLOCK;
}

struct ThinkTrace {
    std::vector<std::string> labels;  // each new label, in order
    std::vector<int32_t> progress;    // each figure the think wrote, in order (never 0)
    std::vector<HostView> views;      // what a host saw after every write
    int32_t notifications = 0;
    // The records as they stood when progress first read 256.
    bool done = false;
    ThinkRecord recordWhenDone{};
    std::string labelWhenDone;
};

// What the observer appends to; one think at a time.
inline ThinkTrace* ActiveTrace = nullptr;

inline void RecordThinkWrite() {
    ThinkTrace& trace = *ActiveTrace;
    ++trace.notifications;
    // The observer runs on the thread that writes the label, so it reads it as it stands.
    const char* const text = ThinkRecords.statusText;
    const std::string label(text, std::find(text, text + STATUS_TEXT_BYTES, '\0'));
    if (!label.empty() && (trace.labels.empty() || trace.labels.back() != label)) {
        trace.labels.emplace_back(label);
    }
    ThinkRecord& record = *ThinkRecords.thinkRecord;
    const int32_t progress = LoadField(record.progress);
    // The record starts at 0, as StartOrvane leaves it; the think writes other figures.
    if (progress != (trace.progress.empty() ? 0 : trace.progress.back())) {
        trace.progress.push_back(progress);
    }
    trace.views.push_back({label, progress, LoadField(record.bestMove), LoadField(record.bestScore),
                           LoadField(record.updateTime), LoadField(record.nodeCount)});
    if (progress == PROGRESS_DONE && !trace.done) {
        trace.done = true;
        std::memcpy(&trace.recordWhenDone, &record, sizeof record);
        trace.labelWhenDone = label;
    }
}

struct ThinkOutcome {
    ThinkRecord record;
    std::string label;
    ThinkTrace trace;
};

// One think as the host starts it: record fields reset as StartOrvane resets them.
inline ThinkOutcome RunThink(const BoardArray& board, Side side, int32_t level,
                             ClockFunction clock = TestClock) {
    LocalRecords records;
    records.record.side = side;
    records.record.level = level;
    records.record.bestMove = STALE_RESULT;
    records.record.bestScore = STALE_RESULT;
    ThinkOutcome outcome{};
    ActiveTrace = &outcome.trace;
    ThinkObserver = RecordThinkWrite;
    SetThinkClock(clock);
    Think(board.data());
    ThinkObserver = nullptr;
    ActiveTrace = nullptr;
    SetThinkClock(nullptr);
    outcome.record = records.record;
    outcome.label = records.statusText;
    return outcome;
}

// The root moves in ascending square order, shuffled as a think seeded with `seed` does.
inline std::vector<int32_t> ShuffledRootMoves(const BoardArray& board, Side side, uint32_t seed) {
    std::vector<int32_t> moves = LegalMoves(board, side);
    if (moves.size() > 1) {
        SeedRandom(seed);
        for (size_t j = 0; j < moves.size(); ++j) {
            std::swap(moves[j], moves[NextRandom() % static_cast<int32_t>(moves.size())]);
        }
    }
    return moves;
}

}  // namespace orvane::testing
