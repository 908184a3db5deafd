#pragma once

#include <cstdint>
#include <string>

#include "cli/formats/Score.h"

namespace orvane::cli {

// What a host sees of a running think at one poll of the think record.
struct ThinkSnapshot {
    int32_t side = 1;       // the side the think is for
    int32_t progress = 0;   // 0..255 while thinking, 256 when done
    int32_t bestMove = -1;  // -1 before the first report
    int32_t bestScore = NO_SCORE;
    uint32_t reportTime = 0;              // the record's updateTime: when bestMove was written
    ScoreScale scale = ScoreScale::None;  // what bestScore measures
    std::string label;                    // the phase label
    uint64_t nodes = 0;
    uint32_t elapsedMs = 0;
    bool stopped = false;  // ended early by the host

    bool done() const { return progress >= 256; }
};

}  // namespace orvane::cli
