#pragma once

#include <string>

namespace orvane::cli {

// The exit status of a program that Ctrl-C ended: 128 + SIGINT, as shells report it.
inline constexpr int EXIT_INTERRUPTED = 130;

// Ctrl-C caught instead of ending the program at once, in one of two ways.
//
// CatchInterrupts: Ctrl-C (and, on POSIX, SIGTERM; on Windows the console's closing) is only
// noted, so that a program with child processes can end them before it goes. Once caught,
// Interrupted() stays true.
void CatchInterrupts();
bool Interrupted();

// CatchInterruptsOfThinks, as a person means Ctrl-C: while a think runs (a
// ThinkInterruptible lives), the first one stops the think, which keeps its last complete
// result, and the program goes on; another one, or one while no think runs, ends the
// program at once after writing the farewell (such as the game's moves), with exit status
// 130.
void CatchInterruptsOfThinks();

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
