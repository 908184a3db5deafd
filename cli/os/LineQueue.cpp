#include "cli/os/LineQueue.h"

#include <vector>

#include "cli/os/RawInput.h"

namespace orvane::cli {
namespace {

// The protocol's longest lines (a game) are far shorter than this.
constexpr size_t LINE_LIMIT = 1 << 20;
constexpr size_t READ_CHUNK = 4096;

}  // namespace

LineQueue::LineQueue(std::FILE* input) : state_(std::make_shared<State>()) {
    if (!StartDetachedThread([state = state_, input] { ReadLines(state, input); })) {
        // Without a reader there will be no line: the input has ended.
        MonitorLock lock(state_->monitor);
        state_->ended = true;
    }
}

void LineQueue::ReadLines(const std::shared_ptr<State>& state, std::FILE* input) {
    std::string line;
    char chunk[READ_CHUNK];
    bool more = true;
    while (more) {
        const size_t got = ReadAvailable(input, chunk, sizeof chunk);
        more = got > 0;
        std::vector<std::string> complete;
        for (size_t i = 0; i < got; ++i) {
            if (chunk[i] != '\n') {
                // Beyond the limit the rest of the line is dropped; what remains fails to parse.
                if (line.size() < LINE_LIMIT) line += chunk[i];
                continue;
            }
            if (!line.empty() && line.back() == '\r') line.pop_back();
            complete.push_back(std::move(line));
            line.clear();
        }
        // An unfinished last line counts as a line at the end of input.
        if (!more && !line.empty()) {
            if (line.back() == '\r') line.pop_back();
            complete.push_back(std::move(line));
        }
        if (complete.empty() && more) continue;
        MonitorLock lock(state->monitor);
        for (std::string& done : complete)
            state->lines.push_back(std::move(done));
        if (!more) state->ended = true;
        state->monitor.Notify();
    }
}

std::optional<std::string> LineQueue::Pop() {
    MonitorLock lock(state_->monitor);
    while (state_->lines.empty() && !state_->ended)
        lock.Wait();
    if (state_->lines.empty()) return std::nullopt;
    std::string line = std::move(state_->lines.front());
    state_->lines.pop_front();
    return line;
}

bool LineQueue::Ready() {
    MonitorLock lock(state_->monitor);
    return !state_->lines.empty();
}

}  // namespace orvane::cli
