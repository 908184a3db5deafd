#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "cli/formats/BoundedLines.h"

namespace orvane::cli {

// Typed or piped lines of bounded length. A line longer than the bound is refused whole:
// nothing of it is handed on. Input that goes on without a line end for much longer than
// that (a stream of zeros) is not text: reading ends there, with Status::NotText.
class LineReader {
  public:
    static constexpr size_t LINE_LIMIT = 1024;
    static constexpr size_t RUN_ON_LIMIT = 1 << 20;

    enum class Status { Line, TooLong, NotText, End };
    struct Result {
        Status status;
        std::string text;  // the line without its end, for Status::Line
    };

    explicit LineReader(std::istream& input)
        : input_(input), lines_({LINE_LIMIT, 0, RUN_ON_LIMIT}) {}

    Result Next();

  private:
    std::istream& input_;
    BoundedLines lines_;
    bool ended_ = false;
};

}  // namespace orvane::cli
