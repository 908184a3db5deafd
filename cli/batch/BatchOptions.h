#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/formats/Parsed.h"

namespace orvane::cli {

// The options that spread a batch (a suite's positions, a series' games) over worker
// processes and over machines.

// `--jobs` may stand without a value (one worker per processor): it then gets "0", so that
// the option reader, which wants a value, finds one. The word after it is its value unless
// it is another option (or there is none).
std::vector<std::string> WithJobsValue(const std::vector<std::string>& words);

inline constexpr int32_t JOBS_MAX = 256;

// --jobs N: 0 for one per usable processor.
Parsed<int32_t> ParseJobs(const std::string& text, int32_t processors);

// --shard K/N: the K-th of N parts, K from 1. Part K takes the items whose index (from 0)
// is K - 1 modulo N, so that the parts of a batch are disjoint and together whole.
struct Shard {
    int32_t part = 1;
    int32_t parts = 1;

    bool Takes(size_t index) const {
        return static_cast<int32_t>(index % static_cast<size_t>(parts)) == part - 1;
    }
    bool whole() const { return parts == 1; }
};

inline constexpr int32_t SHARDS_MAX = 1000000;

Parsed<Shard> ParseShard(const std::string& text);

}  // namespace orvane::cli
