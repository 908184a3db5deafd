#pragma once

namespace orvane::cli {

// Gives every closed standard stream (0, 1, 2) a descriptor that reads nothing and refuses
// writes, so that no file the program opens later takes its number: output meant for a
// closed standard output then fails, and is reported, instead of landing in that file.
void GuardStandardStreams();

}  // namespace orvane::cli
