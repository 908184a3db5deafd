#include "cli/os/LineQueue.h"

#include <vector>

#include "cli/os/RawInput.h"

namespace orvane::cli {
namespace {

constexpr size_t READ_CHUNK = 4096;

// A line as it is handed on: its end of line taken off, and an over-long one cut to the
// start that messages may quote. `text` is left empty for the next line.
InputLine Finished(std::string& text, bool tooLong) {
    if (!tooLong && !text.empty() && text.back() == '\r') text.pop_back();
    tooLong = tooLong || text.size() > LineQueue::LINE_LIMIT;
    if (tooLong) {
        text.resize(LineQueue::TOO_LONG_KEPT);
        text.shrink_to_fit();
    }
    InputLine line;
    line.text = std::move(text);
    line.tooLong = tooLong;
    text.clear();
    return line;
}

}  // namespace

LineQueue::LineQueue(std::FILE* input) : state_(std::make_shared<State>()) {
    if (!StartDetachedThread([state = state_, input] { ReadLines(state, input); })) {
        // Without a reader there will be no line: the input has ended.
        MonitorLock lock(state_->monitor);
        state_->ended = true;
    }
}

void LineQueue::ReadLines(const std::shared_ptr<State>& state, std::FILE* input) {
    std::string text;
    // Past the limit the line's further bytes are dropped. One byte beyond it is kept, as
    // room for the "\r" of a "\r\n".
    bool tooLong = false;
    char chunk[READ_CHUNK];
    bool more = true;
    while (more) {
        const size_t got = ReadAvailable(input, chunk, sizeof chunk);
        more = got > 0;
        std::vector<InputLine> complete;
        for (size_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                complete.push_back(Finished(text, tooLong));
                tooLong = false;
            } else if (text.size() <= LINE_LIMIT) {
                text += chunk[i];
            } else {
                tooLong = true;
            }
        }
        // An unfinished last line counts as a line at the end of input.
        if (!more && !text.empty()) complete.push_back(Finished(text, tooLong));
        if (complete.empty() && more) continue;
        MonitorLock lock(state->monitor);
        for (InputLine& done : complete)
            state->lines.push_back(std::move(done));
        if (!more) state->ended = true;
        state->monitor.Notify();
    }
}

std::optional<InputLine> LineQueue::Pop() {
    MonitorLock lock(state_->monitor);
    while (state_->lines.empty() && !state_->ended)
        lock.Wait();
    if (state_->lines.empty()) return std::nullopt;
    InputLine line = std::move(state_->lines.front());
    state_->lines.pop_front();
    return line;
}

std::optional<InputLine> LineQueue::TryPop() {
    MonitorLock lock(state_->monitor);
    if (state_->lines.empty()) return std::nullopt;
    InputLine line = std::move(state_->lines.front());
    state_->lines.pop_front();
    return line;
}

bool LineQueue::Ready() {
    MonitorLock lock(state_->monitor);
    return !state_->lines.empty();
}

bool LineQueue::Ended() {
    MonitorLock lock(state_->monitor);
    return state_->lines.empty() && state_->ended;
}

}  // namespace orvane::cli
