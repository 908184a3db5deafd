/*
 * Runs a batch through the worker pool and turns replies that arrive in any order into output in
 * job order. The listener's callbacks share the `finished` flags and the `shown` position, and
 * they hold references to locals, so they are valid only during the RunJobs call.
 */
#include "cli/batch/JobsInOrder.h"

#include <algorithm>
#include <chrono>

#include "cli/ProgramSupport.h"
#include "cli/batch/BatchProgress.h"
#include "cli/formats/Text.h"
#include "cli/os/Interrupt.h"

namespace orvane::cli {

std::optional<JobsOutcome> RunJobsInOrder(const JobsInOrder& jobs) {
    JobsOutcome outcome;
    // Three requests with eight workers allowed count as three workers.
    outcome.workers = static_cast<int32_t>(
        std::min(jobs.requests.size(), static_cast<size_t>(jobs.pool.workers)));
    BatchProgress progress(jobs.done, jobs.doing, jobs.item, jobs.requests.size(), outcome.workers);
    std::vector<bool> finished(jobs.requests.size(), false);
    size_t shown = 0;
    bool showing = true;
    PoolListener listener;
    listener.accepts = jobs.accepts;
    listener.started = [&](size_t job) { progress.Started(job, jobs.names[job]); };
    listener.tick = [&] { progress.Update(); };
    listener.finished = [&](size_t job, JobReply reply) {
        progress.Finished(job);
        // The order matters: the progress line goes before `show` may print, and the reply is kept
        // before the job is marked as ready to show.
        progress.Wipe();
        jobs.keep(job, std::move(reply));
        finished[job] = true;
        // If jobs finish as 2, 0, 1, then job 2 waits, 0 is shown at once, and 1 brings out both 1
        // and 2. Once `show` returns false, later replies are still kept but not shown.
        for (; showing && shown < finished.size() && finished[shown]; ++shown)
            showing = jobs.show(shown);
    };
    const auto start = std::chrono::steady_clock::now();
    outcome.pool = RunJobs(jobs.pool, jobs.requests, listener);
    progress.Wipe();
    outcome.wallMs = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count());
    if (outcome.pool.interrupted) {
        Report(jobs.command, "interrupted; every worker has ended", EXIT_INTERRUPTED);
        return std::nullopt;
    }
    return outcome;
}

std::string ResidentText(const PoolOutcome& outcome) {
    // Integer arithmetic gives one decimal, cut off and not rounded: 12800 KiB is 12 MiB with 512
    // left over, and 512 * 10 / 1024 = 5, hence "12.5".
    return Cat("at most ", std::to_string(outcome.peakResidentKib / 1024), ".",
               std::to_string(outcome.peakResidentKib % 1024 * 10 / 1024), " MiB resident each");
}

}  // namespace orvane::cli
