#pragma once

namespace orvane::cli {

// Ctrl-C (and, on POSIX, SIGTERM) noted instead of ending the program at once, so that a
// program with child processes can end them before it goes. Once caught, Interrupted() stays
// true.
void CatchInterrupts();
bool Interrupted();

}  // namespace orvane::cli
