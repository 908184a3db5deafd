#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/batch/BatchOptions.h"

namespace orvane::cli {

// What a solved suite (or a shard of it) adds up to.
struct SuiteTally {
    int32_t positions = 0;
    int32_t agree = 0;
    int32_t agreeByFileRule = 0;  // of `agree`
    int32_t differ = 0;
    int32_t unpublished = 0;
    int32_t outOfTime = 0;
    int32_t lost = 0;           // no result: the workers that had them ended
    int32_t workerTrouble = 0;  // positions whose worker ended at least once
    uint64_t nodes = 0;
    uint64_t milliseconds = 0;

    void Add(const SuiteTally& other);
};

// A shard's figures as one line that `solve --summary` reads back:
// "shard K/N of T positions (exact|wld): positions P agree A by-file-rule F differ D
// unpublished U out-of-time O lost L worker-trouble W nodes X ms Y".
struct ShardFigures {
    Shard shard;
    int32_t suitePositions = 0;  // in the whole suite
    bool winLossDraw = false;
    SuiteTally tally;
};

std::string ShardFiguresLine(const ShardFigures& figures);
// nullopt for a line that is not such a line with consistent figures.
std::optional<ShardFigures> ParseShardFiguresLine(const std::string& line);

}  // namespace orvane::cli
