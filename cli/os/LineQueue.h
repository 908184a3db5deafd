#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "cli/os/Threads.h"

namespace orvane::cli {

// Lines of an input stream, read on a thread of their own so that the program can look for
// a new line while a think runs. The reading thread is detached: it may stay blocked in a
// read when the program ends, so everything it touches is shared and outlives the queue.
class LineQueue {
  public:
    explicit LineQueue(std::FILE* input);

    // The next line (without its end of line), waiting for it; nullopt at end of input.
    std::optional<std::string> Pop();
    // Whether a line is waiting. The end of input is not a line: what runs may finish.
    bool Ready();

  private:
    struct State {
        Monitor monitor;
        std::deque<std::string> lines;
        bool ended = false;
    };
    // The reading thread's loop.
    static void ReadLines(const std::shared_ptr<State>& state, std::FILE* input);

    std::shared_ptr<State> state_;
};

}  // namespace orvane::cli
