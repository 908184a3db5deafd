#pragma once

#include <string>

namespace orvane::cli {

// Ctrl-C as a person means it: while a think runs, the first one stops the think (which keeps
// its last complete result) and the program goes on; another one, or one while no think
// runs, ends the program at once after writing the farewell (such as the game's moves), with
// exit status 130. Until CatchInterrupts is called, Ctrl-C ends the program as usual.
void CatchInterrupts();

// What a Ctrl-C that ends the program writes on standard output first; replaced whole.
void SetInterruptFarewell(const std::string& text);

// Whether a Ctrl-C has asked the running think to stop.
bool InterruptRequested();

// While one of these lives a think runs: the first Ctrl-C stops it instead of ending the
// program. A request left over from before is forgotten.
class ThinkInterruptible {
  public:
    ThinkInterruptible();
    ~ThinkInterruptible();
    ThinkInterruptible(const ThinkInterruptible&) = delete;
    ThinkInterruptible& operator=(const ThinkInterruptible&) = delete;
};

}  // namespace orvane::cli
