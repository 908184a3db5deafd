/*
 * Runs a worker's job loop: bytes from standard input are cut into lines, a line is parsed as a
 * job and handed to `work`, and the answer goes out before the next job is read. Progress lines
 * leave from inside `work`, through the signal it is given. A line outside the protocol or a
 * refused job ends the whole loop.
 */
#include "cli/batch/WorkerService.h"

#include <chrono>
#include <cstdio>

#include "cli/ProgramSupport.h"
#include "cli/batch/WorkerProtocol.h"
#include "cli/formats/BoundedLines.h"
#include "cli/os/ProcessFacts.h"

namespace orvane::cli {
namespace {

constexpr const char* NAME = "worker";
constexpr auto PROGRESS_EVERY = std::chrono::milliseconds(250);

bool Send(const WorkerLine& line) {
    const std::string text = WorkerLineText(line);
    // Flushed at once, because a piped standard output is buffered and the parent would see the
    // line late.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
}

}  // namespace

int ServeJobs(const JobWork& work) {
    BoundedLines lines({WORKER_REQUEST_LIMIT, 40});
    bool parentGone = false;
    for (int c = std::getchar(); c != EOF && !parentGone; c = std::getchar()) {
        std::optional<InputLine> line = lines.Add(static_cast<char>(c));
        if (!line) continue;
        if (line->tooLong) return Report(NAME, "a job line too long", EXIT_BAD_INPUT);
        const Parsed<WorkerLine> job = ParseWorkerLine(line->text);
        if (!job.ok()) return Report(NAME, job.error());
        if (job.value().kind != WorkerLineKind::Job) return Report(NAME, "not a job line");
        const uint64_t number = job.value().job;
        // The clock starts with the job, so work done within 250 ms sends no progress line.
        auto lastSent = std::chrono::steady_clock::now();
        const ProgressSignal progress = [&] {
            const auto now = std::chrono::steady_clock::now();
            if (parentGone || now - lastSent < PROGRESS_EVERY) return;
            lastSent = now;
            parentGone = !Send({WorkerLineKind::Progress, number, ""});
        };
        const std::optional<std::string> answer = work(job.value().payload, progress);
        if (!answer) return Report(NAME, "job " + std::to_string(number) + " cannot be worked on");
        // The 64 bytes kept back hold the framing: "done " and a job number of up to 20 digits
        // with its space take 26, which leaves 38 for the memory figure, its space and the line
        // end.
        const std::string payload =
            std::to_string(PeakResidentKib()) + " " + PayloadSafe(*answer, WORKER_REPLY_LIMIT - 64);
        if (!parentGone) parentGone = !Send({WorkerLineKind::Done, number, payload});
    }
    return parentGone ? EXIT_CANNOT_WRITE : 0;
}

}  // namespace orvane::cli
