#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/formats/Parsed.h"

namespace orvane::cli {

// The lines a parent and its worker processes exchange over the workers' standard input
// and output. The parent hands out "job N PAYLOAD"; a worker answers "progress N TEXT" as
// it goes (which also tells the parent it is alive) and "done N PAYLOAD" at the end. N is
// the job's number; payloads and texts are printable ASCII on one line.
//
// What a worker writes is outside input to the parent: a line is read only up to its bound
// and taken only when every part of it is as this says.

inline constexpr size_t WORKER_REQUEST_LIMIT = 70000;  // a test-suite line and the framing
inline constexpr size_t WORKER_REPLY_LIMIT = 4096;

enum class WorkerLineKind { Job, Progress, Done };

struct WorkerLine {
    WorkerLineKind kind = WorkerLineKind::Job;
    uint64_t job = 0;
    std::string payload;
};

std::string WorkerLineText(const WorkerLine& line);  // with its "\n"

// A line as the other side wrote it (without its end of line). The message says what is
// wrong without quoting more than a short excerpt.
Parsed<WorkerLine> ParseWorkerLine(const std::string& text);

// Text as a payload may carry it: every byte outside printable ASCII becomes '?', and at most
// `limit` bytes are kept.
std::string PayloadSafe(const std::string& text, size_t limit);

}  // namespace orvane::cli
