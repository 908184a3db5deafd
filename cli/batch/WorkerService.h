#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orvane::cli {

// The worker's side of WorkerProtocol.h: job lines from standard input, the answers on
// standard output, until the input ends.

// Tells the parent the job goes on; called as often as the work likes, it writes a line at
// most every few hundred milliseconds.
using ProgressSignal = std::function<void()>;

// The work of one job: its answer, or nullopt when the payload cannot be worked on (the
// parent checked it already, so the worker then ends with an error).
using JobWork =
    std::function<std::optional<std::string>(const std::string& payload, const ProgressSignal&)>;

// Returns the worker's exit status: 0 at the end of input, 2 for a line outside the
// protocol or a job that cannot be worked on, 4 when the parent no longer reads.
int ServeJobs(const JobWork& work);

}  // namespace orvane::cli
