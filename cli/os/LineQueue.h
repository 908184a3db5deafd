#pragma once

#include <cstddef>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "cli/formats/BoundedLines.h"
#include "cli/os/Threads.h"

namespace orvane::cli {

// Lines of an input stream, read on a thread of their own so that the program can look for
// a new line while a think runs. The reading thread is detached: it may stay blocked in a
// read when the program ends, so everything it touches is shared and outlives the queue.
// It reads no further while MOST_WAITING_LINES lines, or MOST_WAITING_BYTES of them, wait to
// be taken: a writer that sends faster than the program obeys (or that does not read the
// answers, which then block the program) is held back by its pipe, and memory stays bounded.
class LineQueue {
  public:
    // By default: the longest line kept (the protocol's longest, a game record, is far
    // shorter), and how much of a longer one is kept for messages; input that runs on for
    // RUN_ON_LIMIT bytes without a line end (a stream of zeros) is not text, and reading
    // ends there.
    static constexpr size_t LINE_LIMIT = 1 << 20;
    static constexpr size_t TOO_LONG_KEPT = 64;
    static constexpr size_t RUN_ON_LIMIT = 16 << 20;
    static constexpr size_t MOST_WAITING_LINES = 64;
    static constexpr size_t MOST_WAITING_BYTES = 4 << 20;

    explicit LineQueue(std::FILE* input,
                       LineBounds bounds = {LINE_LIMIT, TOO_LONG_KEPT, RUN_ON_LIMIT});

    // The next line, waiting for it; nullopt at end of input.
    std::optional<InputLine> Pop();
    // The next line if one is waiting, without waiting; nullopt otherwise.
    std::optional<InputLine> TryPop();
    // Whether a line is waiting. The end of input is not a line: what runs may finish.
    bool Ready();
    // Whether the input has ended and every line of it has been taken.
    bool Ended();
    // Whether the input ended on a line that ran on past the bounds' `runOn`: not text.
    // Nothing of that line is handed on.
    bool NotText();

  private:
    struct State {
        Monitor monitor;
        std::deque<InputLine> lines;
        size_t bytes = 0;  // of the lines waiting
        bool ended = false;
        bool notText = false;  // it ended on a line that ran on

        bool Full() const {
            return lines.size() >= MOST_WAITING_LINES || bytes >= MOST_WAITING_BYTES;
        }
        // Takes the first line waiting (there is one), making room for the reader.
        InputLine Take();
    };
    // The reading thread's loop.
    static void ReadLines(const std::shared_ptr<State>& state, std::FILE* input, LineBounds bounds);

    std::shared_ptr<State> state_;
};

}  // namespace orvane::cli
