#include "cli/os/LineQueue.h"

#include <vector>

#include "cli/os/RawInput.h"

namespace orvane::cli {
namespace {

constexpr size_t READ_CHUNK = 4096;

}  // namespace

LineQueue::LineQueue(std::FILE* input, LineBounds bounds) : state_(std::make_shared<State>()) {
    if (!StartDetachedThread(
            [state = state_, input, bounds] { ReadLines(state, input, bounds); })) {
        // Without a reader there will be no line: the input has ended.
        MonitorLock lock(state_->monitor);
        state_->ended = true;
    }
}

void LineQueue::ReadLines(const std::shared_ptr<State>& state, std::FILE* input,
                          LineBounds bounds) {
    BoundedLines lines(bounds);
    char chunk[READ_CHUNK];
    bool more = true;
    bool notText = false;
    while (more) {
        const size_t got = ReadAvailable(input, chunk, sizeof chunk);
        more = got > 0;
        std::vector<InputLine> complete;
        for (size_t i = 0; i < got && more; ++i) {
            if (std::optional<InputLine> line = lines.Add(chunk[i])) {
                complete.push_back(std::move(*line));
            } else if (lines.RanOn()) {
                // Not text: nothing of it is a line, and the input ends there.
                notText = true;
                more = false;
            }
        }
        // An unfinished last line counts as a line at the end of input.
        if (!more && !notText) {
            if (std::optional<InputLine> last = lines.End()) complete.push_back(std::move(*last));
        }
        if (complete.empty() && more) continue;
        MonitorLock lock(state->monitor);
        for (InputLine& done : complete) {
            // Only the reader waits while the queue is full; whoever takes a line wakes it.
            while (state->Full())
                lock.Wait();
            state->bytes += done.text.size();
            state->lines.push_back(std::move(done));
            state->monitor.Notify();
        }
        if (!more) {
            state->ended = true;
            state->notText = notText;
        }
        state->monitor.Notify();
    }
}

InputLine LineQueue::State::Take() {
    InputLine line = std::move(lines.front());
    lines.pop_front();
    bytes -= line.text.size();
    monitor.Notify();
    return line;
}

std::optional<InputLine> LineQueue::Pop() {
    MonitorLock lock(state_->monitor);
    while (state_->lines.empty() && !state_->ended)
        lock.Wait();
    if (state_->lines.empty()) return std::nullopt;
    return state_->Take();
}

std::optional<InputLine> LineQueue::TryPop() {
    MonitorLock lock(state_->monitor);
    if (state_->lines.empty()) return std::nullopt;
    return state_->Take();
}

bool LineQueue::Ready() {
    MonitorLock lock(state_->monitor);
    return !state_->lines.empty();
}

bool LineQueue::NotText() {
    MonitorLock lock(state_->monitor);
    return state_->notText;
}

bool LineQueue::Ended() {
    MonitorLock lock(state_->monitor);
    return state_->lines.empty() && state_->ended;
}

}  // namespace orvane::cli
