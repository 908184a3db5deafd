#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch/WorkerPool.h"

namespace orvane::cli {

// A batch spread over worker processes whose results are shown in job order as they
// arrive, with the progress line of BatchProgress between them.
struct JobsInOrder {
    const char* command = "";  // in the messages: "solve", "play"
    PoolSettings pool;
    std::vector<std::string> requests;
    // The progress line's words (as BatchProgress takes them) and each job's name in it.
    const char* done = "";
    const char* doing = "";
    const char* item = "";
    std::vector<int32_t> names;
    // Whether a reply's payload is one the caller can use (the pool's `accepts`).
    std::function<bool(size_t job, const std::string& payload)> accepts;
    // A job's outcome, in the order jobs finish, for the caller to keep.
    std::function<void(size_t job, JobReply reply)> keep;
    // Shows a finished job once every job before it is shown; false to show no more.
    std::function<bool(size_t job)> show;
};

struct JobsOutcome {
    PoolOutcome pool;
    int32_t workers = 0;  // at most one a job
    uint64_t wallMs = 0;  // the whole batch's
};

// Runs the jobs; nullopt, once it is reported, when Ctrl-C ended them.
std::optional<JobsOutcome> RunJobsInOrder(const JobsInOrder& jobs);

// "at most 12.5 MiB resident each", of the workers that ran.
std::string ResidentText(const PoolOutcome& outcome);

}  // namespace orvane::cli
