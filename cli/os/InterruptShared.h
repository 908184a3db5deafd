#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace orvane::cli::interrupt {

// The state the handler and the program share: only lock-free atomics and two fixed
// buffers, so that a signal handler may read them. The farewell is written into the buffer
// the handler does not read, then published.
inline constexpr size_t FAREWELL_BYTES = 4096;

enum Mode : int { NONE, NOTE, THINKS };

struct Shared {
    std::atomic<int> mode{NONE};
    std::atomic<bool> noted{false};
    std::atomic<int> thinking{0};
    std::atomic<bool> requested{false};
    char farewell[2][FAREWELL_BYTES] = {};
    std::atomic<size_t> length[2] = {0, 0};
    std::atomic<int> current{0};
};

Shared& State();

// What a Ctrl-C does, in the handler: true when the program goes on (noted, or the running
// think asked to stop), false when it is to end after the farewell.
inline bool GoesOn(Shared& state) {
    state.noted.store(true);
    if (state.mode.load() == NOTE) return true;
    return state.thinking.load() > 0 && !state.requested.exchange(true);
}

// The farewell text with the platform's line ends, cut to the buffer.
void Publish(Shared& state, const std::string& text);

}  // namespace orvane::cli::interrupt
