#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "board/TargetForms.h"
#include "search/AtomicRef.h"

namespace orvane {

// The record a host shares with the engine for one think: eight signed 32-bit fields
// at fixed offsets. The host writes `side` and `level`; the think writes the rest
// while the host polls them, so every write is one whole aligned 32-bit atomic store.
struct ThinkRecord {
    int32_t side;
    int32_t level;
    int32_t bestMove;
    int32_t bestScore;
    int32_t startTime;
    int32_t updateTime;
    int32_t nodeCount;
    int32_t progress;
};
static_assert(sizeof(ThinkRecord) == 32);
static_assert(offsetof(ThinkRecord, side) == 0);
static_assert(offsetof(ThinkRecord, level) == 4);
static_assert(offsetof(ThinkRecord, bestMove) == 8);
static_assert(offsetof(ThinkRecord, bestScore) == 12);
static_assert(offsetof(ThinkRecord, startTime) == 16);
static_assert(offsetof(ThinkRecord, updateTime) == 20);
static_assert(offsetof(ThinkRecord, nodeCount) == 24);
static_assert(offsetof(ThinkRecord, progress) == 28);

// The value of `progress` once a think has ended; only then are its results final.
inline constexpr int32_t PROGRESS_DONE = 256;

// The longest phase label plus its terminating zero fits here for every level.
inline constexpr int32_t STATUS_TEXT_BYTES = 16;

// The host's records that a think reports into, kept by start-up. Tests and tools point
// them at records of their own.
struct ReportRecords {
    ThinkRecord* thinkRecord;
    char* statusText;
};
extern ReportRecords ThinkRecords;

// One whole 32-bit store or load of a shared field, never torn and never a data race.
inline void StoreField(int32_t& field, int32_t value,
                       std::memory_order order = std::memory_order_relaxed) {
    AtomicRef<int32_t>(field).store(value, order);
}
inline int32_t LoadField(int32_t& field, std::memory_order order = std::memory_order_relaxed) {
    return AtomicRef<int32_t>(field).load(order);
}

// Where an atomic store costs a fence (TargetForms.h) the think counts its moves apart, in
// memory of its own, and publishes the count every NODES_PER_PUBLISH moves and before each
// of its other reports (PublishNodeCount): the host sees fewer of the values the count
// takes, each one the think really reached, never one ahead of its work. Each rule takes
// the choice as a parameter, so that the tests run both on every target.
inline int32_t NodesCounted = 0;
inline constexpr uint32_t NODES_PER_PUBLISH = 1024;

// Counts one move played: a plain read, add and store, since only the think writes it.
// The count wraps like the host's 32-bit field after 2^31 moves instead of overflowing.
template <bool COUNTED_APART>
inline void CountNodeIn() {
    int32_t& nodes = ThinkRecords.thinkRecord->nodeCount;
    if constexpr (COUNTED_APART) {
        const uint32_t counted = static_cast<uint32_t>(NodesCounted) + 1u;
        NodesCounted = static_cast<int32_t>(counted);
        if (counted % NODES_PER_PUBLISH == 0) StoreField(nodes, static_cast<int32_t>(counted));
    } else {
        StoreField(nodes, static_cast<int32_t>(static_cast<uint32_t>(LoadField(nodes)) + 1u));
    }
}

// Where the count is kept apart: takes it up from the record when a think starts, and
// publishes it before anything else the think reports.
template <bool COUNTED_APART>
inline void TakeUpNodeCountIn() {
    if constexpr (COUNTED_APART) NodesCounted = LoadField(ThinkRecords.thinkRecord->nodeCount);
}
template <bool COUNTED_APART>
inline void PublishNodeCountIn() {
    if constexpr (COUNTED_APART) StoreField(ThinkRecords.thinkRecord->nodeCount, NodesCounted);
}

inline void CountNode() {
    CountNodeIn<ATOMIC_STORES_ARE_FENCES>();
}
inline void TakeUpNodeCount() {
    TakeUpNodeCountIn<ATOMIC_STORES_ARE_FENCES>();
}
inline void PublishNodeCount() {
    PublishNodeCountIn<ATOMIC_STORES_ARE_FENCES>();
}

// Rewrites the status label so that a reader never sees a half-written one (see the
// definition for how).
void WriteStatusText(char* statusText, const char* label);

}  // namespace orvane
