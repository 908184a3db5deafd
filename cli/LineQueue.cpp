/*
 * Reads input lines on a thread of its own, so that a caller can ask Ready() for a waiting line
 * without blocking on the input. The detached thread holds its own reference to the state, which
 * therefore outlives a LineQueue destroyed in the middle of a read. Lines come out in input order,
 * and those still queued at the end are delivered before Pop returns nullopt.
 */
#include "cli/LineQueue.h"

#include <thread>

namespace orvane::cli {
namespace {

// The protocol's longest lines (a game) are far shorter than this.
constexpr size_t LINE_LIMIT = 1 << 20;

}  // namespace

// The thread can't be joined, so `input` has to stay open for as long as it may be reading.
LineQueue::LineQueue(std::FILE* input) : state_(std::make_shared<State>()) {
    std::thread([state = state_, input] {
        std::string line;
        bool more = true;
        while (more) {
            const int c = std::fgetc(input);
            if (c == EOF) more = false;
            if (c != EOF && c != '\n') {
                // Beyond the limit the rest of the line is dropped; what remains fails to parse.
                if (line.size() < LINE_LIMIT) line += static_cast<char>(c);
                continue;
            }
            // A last line without a line break still counts, but input that ends with one yields
            // no extra empty line. Blank lines in between are delivered.
            if (!more && line.empty()) break;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::lock_guard<std::mutex> lock(state->mutex);
            state->lines.push_back(std::move(line));
            line.clear();
            state->ready.notify_one();
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        state->ended = true;
        state->ready.notify_one();
    }).detach();
}

std::optional<std::string> LineQueue::Pop() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->ready.wait(lock, [this] { return !state_->lines.empty() || state_->ended; });
    if (state_->lines.empty()) return std::nullopt;
    std::string line = std::move(state_->lines.front());
    state_->lines.pop_front();
    return line;
}

// False at the end of input too, although Pop would then return at once.
bool LineQueue::Ready() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return !state_->lines.empty();
}

}  // namespace orvane::cli
