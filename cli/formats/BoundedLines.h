#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orvane::cli {

// One line of input, without its end of line ("\n" or "\r\n"). A line longer than the
// bound is not kept whole: it is marked as too long and holds only its first bytes, so that
// a reader can name it in a message and obey none of it.
struct InputLine {
    std::string text;
    bool tooLong = false;
};

struct LineBounds {
    size_t longest;        // the longest line handed on whole
    size_t keptOfTooLong;  // how much of a longer line is kept, for messages
    // Input that goes on for more than this without a line end is not text: its reader
    // stops there. 0: it reads on, keeping nothing of the line past `longest`.
    size_t runOn = 0;
};

// Cuts a stream of bytes into lines of bounded length; what it holds never grows past the
// bound, however long a line runs.
class BoundedLines {
  public:
    explicit BoundedLines(LineBounds bounds) : bounds_(bounds) {}

    // Takes the next byte; the line it ends, when it is a "\n".
    std::optional<InputLine> Add(char c);
    // At the end of input: the unfinished last line, if it has any byte.
    std::optional<InputLine> End();
    // Whether the line under way has run on past `runOn` bytes.
    bool RanOn() const { return bounds_.runOn > 0 && length_ > bounds_.runOn; }
    const LineBounds& bounds() const { return bounds_; }

  private:
    InputLine Finish();

    LineBounds bounds_;
    std::string text_;   // the line's first bytes: up to one more than `longest`, for a "\r"
    size_t length_ = 0;  // the line's whole length so far
    char last_ = 0;
};

}  // namespace orvane::cli
