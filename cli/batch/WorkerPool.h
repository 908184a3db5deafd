#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane::cli {

// Jobs run by worker processes, each the program itself started with `arguments`
// ("worker ..."), speaking the lines of WorkerProtocol.h. A shared queue: the next job goes
// to the first idle worker. A worker that ends, hangs (silent for `silenceLimitMs` while it
// has a job) or writes a line outside the protocol is ended, and its job is run once more in
// a new worker.
struct PoolSettings {
    std::vector<std::string> arguments;
    int32_t workers = 1;
    uint32_t silenceLimitMs = 60000;
    // The order in which jobs are handed out, each job once; empty: the jobs' own order.
    // Handing the longest first keeps the last ones from running alone at the end.
    std::vector<size_t> handOutOrder;
};

struct JobReply {
    std::optional<std::string> payload;  // nullopt when both tries failed
    std::vector<std::string> failures;   // what went wrong with each failed try, in order
};

struct PoolListener {
    // Whether a reply's payload is one the caller can use; a worker that sends another is
    // treated as broken.
    std::function<bool(size_t job, const std::string& payload)> accepts;
    // A job's outcome, on the calling thread, in the order jobs finish.
    std::function<void(size_t job, JobReply reply)> finished;
    // A job was handed to a worker (again, after a failure).
    std::function<void(size_t job)> started;
    // Called about every 100 ms on the calling thread while jobs run, for a progress line.
    std::function<void()> tick;
};

struct PoolOutcome {
    bool interrupted = false;      // Ctrl-C: every worker was ended, some jobs did not finish
    uint64_t peakResidentKib = 0;  // the largest resident size a worker reported
    int32_t processesStarted = 0;
    std::string error;  // the first worker that could not be started
};

// Runs every request (job N is requests[N]); returns once each has finished, or at an
// interrupt. Every worker has ended when it returns. A worker's "done" payload begins with
// its peak resident size in KiB and a space; the pool takes that off before `accepts`.
PoolOutcome RunJobs(const PoolSettings& settings, const std::vector<std::string>& requests,
                    const PoolListener& listener);

}  // namespace orvane::cli
