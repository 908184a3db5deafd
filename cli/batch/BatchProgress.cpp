/*
 * Keeps the set of running jobs and a count of finished ones, and draws them as one status line on
 * standard error. Started and Finished only change that state; Update draws it, and Wipe clears
 * the line so that other output can take its place.
 */
#include "cli/batch/BatchProgress.h"

#include <chrono>
#include <cstdio>

#include "cli/formats/Text.h"
#include "cli/os/Terminal.h"

namespace orvane::cli {
namespace {

constexpr int64_t REDRAW_MS = 200;
constexpr size_t DEFAULT_COLUMNS = 80;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

BatchProgress::BatchProgress(std::string done, std::string doing, std::string item, size_t total,
                             int32_t workers)
    : done_(std::move(done)),
      doing_(std::move(doing)),
      item_(std::move(item)),
      total_(total),
      workers_(workers),
      shown_(IsTerminal(stderr)) {}

void BatchProgress::Started(size_t job, int32_t name) {
    running_[job] = name;
}

void BatchProgress::Finished(size_t job) {
    running_.erase(job);
    ++finished_;
}

void BatchProgress::Update() {
    const int64_t now = NowMs();
    // When standard error is no terminal nothing is ever drawn, so `drawn_` stays false and Wipe
    // writes nothing either.
    if (!shown_ || now - lastDrawnMs_ < REDRAW_MS) return;
    lastDrawnMs_ = now;
    size_t columns = TerminalColumns(stderr);
    if (columns == 0) columns = DEFAULT_COLUMNS;
    const std::string tail = Cat(" (", std::to_string(workers_), " workers)");
    std::string line = Cat(done_, " ", std::to_string(finished_), " of ", std::to_string(total_));
    if (!running_.empty()) {
        line += Cat("; ", doing_, " ", item_, running_.size() == 1 ? " " : "s ");
        bool first = true;
        // The map is ordered by job index, so names appear in job order, not in the order the jobs
        // started.
        for (const auto& [job, name] : running_) {
            const std::string next = Cat(first ? "" : ", ", std::to_string(name));
            // What does not fit is cut with "...", leaving room for the tail.
            if (line.size() + next.size() + tail.size() + 4 >= columns) {
                line += ", ...";
                break;
            }
            line += next;
            first = false;
        }
    }
    line += tail;
    // One column is left free so that the line does not wrap; "\r" returns only to the start of
    // the current row.
    if (line.size() >= columns) line.resize(columns - 1);
    drawn_ = true;
    // The escape sequence erases to the end of the row, removing what a longer earlier line left
    // there.
    std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
    std::fflush(stderr);
}

void BatchProgress::Wipe() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r\x1b[K");
    std::fflush(stderr);
    drawn_ = false;
    // Forgets the last drawing time, so the next Update can redraw without waiting out the
    // interval.
    lastDrawnMs_ = 0;
}

}  // namespace orvane::cli
