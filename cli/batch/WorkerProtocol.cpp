#include "cli/batch/WorkerProtocol.h"

#include <algorithm>
#include <charconv>

#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

constexpr size_t EXCERPT = 40;

bool Printable(char c) {
    return c >= ' ' && c <= '~';
}

const char* KindName(WorkerLineKind kind) {
    switch (kind) {
        case WorkerLineKind::Job:
            return "job";
        case WorkerLineKind::Progress:
            return "progress";
        case WorkerLineKind::Done:
            return "done";
    }
    return "";
}

}  // namespace

std::string WorkerLineText(const WorkerLine& line) {
    return Cat(KindName(line.kind), " ", std::to_string(line.job), " ", line.payload, "\n");
}

Parsed<WorkerLine> ParseWorkerLine(const std::string& text) {
    using Result = Parsed<WorkerLine>;
    const std::string excerpt = Quoted(PayloadSafe(text, EXCERPT));
    for (const char c : text) {
        if (!Printable(c)) return Result::Fail("a worker line with a control byte: " + excerpt);
    }
    const size_t space = text.find(' ');
    const std::string kind = text.substr(0, space);
    WorkerLine line;
    if (kind == "job") {
        line.kind = WorkerLineKind::Job;
    } else if (kind == "progress") {
        line.kind = WorkerLineKind::Progress;
    } else if (kind == "done") {
        line.kind = WorkerLineKind::Done;
    } else {
        return Result::Fail("not a worker line: " + excerpt);
    }
    if (space == std::string::npos) return Result::Fail("a worker line without a job: " + excerpt);
    const size_t numberEnd = std::min(text.find(' ', space + 1), text.size());
    const char* first = text.data() + space + 1;
    const char* last = text.data() + numberEnd;
    const auto [end, error] = std::from_chars(first, last, line.job);
    if (first == last || error != std::errc() || end != last || *first == '+') {
        return Result::Fail("a worker line without a job number: " + excerpt);
    }
    if (numberEnd < text.size()) line.payload = text.substr(numberEnd + 1);
    return Result::Ok(std::move(line));
}

std::string PayloadSafe(const std::string& text, size_t limit) {
    std::string safe = text.substr(0, limit);
    for (char& c : safe) {
        if (!Printable(c)) c = '?';
    }
    return safe;
}

}  // namespace orvane::cli
