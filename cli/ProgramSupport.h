#pragma once

#include <cstdio>
#include <string>

#include "cli/CommandLine.h"
#include "cli/session/HostSession.h"

namespace orvane::cli {

inline constexpr int EXIT_MISMATCH = 1;   // solve: a result differs from the file
inline constexpr int EXIT_BAD_INPUT = 2;  // a bad flag, position, move or file line
inline constexpr int EXIT_NO_ENGINE = 3;  // the module could not be loaded or started

// Writes "orvane COMMAND: MESSAGE" as one line on standard error (control characters in
// the message shown as '?') and returns `status`.
int Report(const std::string& command, const std::string& message, int status = EXIT_BAD_INPUT);

// One line, safe to print: control characters become '?'.
std::string OneLine(const std::string& text);

// The session on the module given with --module, or the one beside the program.
Parsed<HostSession*> OpenSession(const Arguments& arguments);

// The whole of a text file, for messages naming `path`.
Parsed<std::string> ReadTextFile(const std::string& path);

}  // namespace orvane::cli
