#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "cli/session/ThinkSnapshot.h"

namespace orvane::cli {

// One line about a think: a progress bar of the 0..256 figure, the phase label, the best
// move and its score for the side to move, nodes, elapsed time and nodes per second.
// Given a `width`, the line is shorter than it: what matters least goes first (the speed,
// then the node count, then the bar's length), the move and its score last.
std::string StatusLine(const ThinkSnapshot& snapshot, size_t width = 0);

// The same, from the `*form`th form on (0: the fullest), which it sets to the form that
// fitted: a printer that passes it again never returns to a wider form within a think, so
// that the bar does not change its length as the figures beside it grow and shrink.
std::string StatusLine(const ThinkSnapshot& snapshot, size_t width, size_t* form);

// Shows a running think on a stream (nothing when it is null). On a terminal one line is
// redrawn in place; otherwise (piped, or redrawing turned off) a plain line is written
// whenever the phase, the best move or its score changes, and once at the end. Lines are
// fitted to the terminal's width wherever the stream has one.
class StatusPrinter {
  public:
    // `columns` gives the terminal's width (0 when unknown); without it the line is not
    // fitted.
    using Columns = size_t (*)(std::FILE*);
    StatusPrinter(std::FILE* out, bool redraw, Columns columns = nullptr)
        : out_(out), redraw_(redraw), columns_(columns) {}

    void Update(const ThinkSnapshot& snapshot);
    // The last line for a finished or stopped think; on a terminal it stays on screen.
    void Finish(const ThinkSnapshot& snapshot);

  private:
    size_t Width() const;

    std::FILE* out_;
    bool redraw_;
    Columns columns_;
    bool printedAny_ = false;
    std::string lastKey_;
    size_t form_ = 0;  // the form of the line, kept for the think (see StatusLine)
};

}  // namespace orvane::cli
