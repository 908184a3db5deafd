#pragma once

#include <cstdio>
#include <string>

#include "cli/session/ThinkSnapshot.h"

namespace orvane::cli {

// One line about a think: a progress bar of the 0..256 figure, the phase label, the best
// move and its score, nodes, elapsed time and nodes per second.
std::string StatusLine(const ThinkSnapshot& snapshot);

// Shows a running think on a stream. On a terminal one line is redrawn in place; otherwise
// (piped, or redrawing turned off) a plain line is written whenever the phase, the best
// move or its score changes, and once at the end.
class StatusPrinter {
  public:
    StatusPrinter(std::FILE* out, bool redraw) : out_(out), redraw_(redraw) {}

    void Update(const ThinkSnapshot& snapshot);
    // The last line for a finished or stopped think; on a terminal it stays on screen.
    void Finish(const ThinkSnapshot& snapshot);

  private:
    std::FILE* out_;
    bool redraw_;
    bool printedAny_ = false;
    std::string lastKey_;
};

}  // namespace orvane::cli
