/*
 * Holds the platform-neutral half: ReadLine and Wait are loops around Pump, which each platform
 * supplies together with Reap. Each loop turns its timeout into one deadline, so many small reads
 * cannot stretch the total wait. Lines are handed out by moving consumed_ forward, so output_
 * still holds the whole text afterwards.
 */
#include "cli/tests/ChildProcess.h"

#include <chrono>

namespace orvane::cli::testing {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string ProgramPath() {
    return ORVANE_PROGRAM;
}

std::optional<std::string> ChildProcess::ReadLine(int32_t timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    while (true) {
        const size_t end = output_.find('\n', consumed_);
        if (end != std::string::npos) {
            std::string line = output_.substr(consumed_, end - consumed_);
            consumed_ = end + 1;
            return line;
        }
        const int64_t left = deadline - NowMs();
        // Comes after the search, so a buffered line is returned even with a timeout of 0. A last
        // piece without '\n' gives nullopt and stays in output_.
        if (left <= 0 || !OutputOpen()) return std::nullopt;
        Pump(static_cast<int32_t>(left));
    }
}

int ChildProcess::Wait(int32_t timeoutMs) {
    if (ended_) return status_;
    const int64_t deadline = NowMs() + timeoutMs;
    // Emptying both pipes before Reap keeps the child from blocking on a full pipe and never
    // exiting.
    while (AnyOutputOpen()) {
        const int64_t left = deadline - NowMs();
        if (left <= 0) break;
        Pump(static_cast<int32_t>(left));
    }
    status_ = Reap(deadline);
    ended_ = true;
    return status_;
}

RunResult RunProgram(const std::vector<std::string>& arguments, const std::string& input,
                     int32_t timeoutMs) {
    ChildProcess child(arguments);
    child.Write(input);
    child.CloseInput();
    const int status = child.Wait(timeoutMs);
    return {status, child.output(), child.errors()};
}

}  // namespace orvane::cli::testing
