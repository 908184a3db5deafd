#pragma once

#include <atomic>

namespace orvane {

// How a think learns from outside that it must stop. The searches look at the flag once
// per move played (a relaxed load) and unwind by returning; once a think has seen it,
// it writes nothing more to the host records.
extern std::atomic<bool> ThinkStopFlag;

inline bool ThinkStopRequested() {
    return ThinkStopFlag.load(std::memory_order_relaxed);
}
inline void RequestThinkStop() {
    ThinkStopFlag.store(true, std::memory_order_relaxed);
}
inline void ClearThinkStop() {
    ThinkStopFlag.store(false, std::memory_order_relaxed);
}

}  // namespace orvane
