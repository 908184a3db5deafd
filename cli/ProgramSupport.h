#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/session/HostSession.h"

namespace orvane::cli {

inline constexpr int EXIT_MISMATCH = 1;       // solve: a result differs from the file
inline constexpr int EXIT_BAD_INPUT = 2;      // a bad flag, position, move or file line
inline constexpr int EXIT_NO_ENGINE = 3;      // the module could not be loaded or started
inline constexpr int EXIT_CANNOT_WRITE = 4;   // standard output refused what was written
inline constexpr int EXIT_WORKER_FAILED = 5;  // a worker process ended before it answered

// Writes "orvane COMMAND: MESSAGE" as one line on standard error (control characters in
// the message shown as '?') and returns `status`.
int Report(const std::string& command, const std::string& message, int status = EXIT_BAD_INPUT);

// One line, safe to print: control characters become '?'.
std::string OneLine(const std::string& text);

// Flushes standard output and tells whether anything written to it so far was lost (a full
// disk, a closed stream). Commands that write for long check it as they go.
bool OutputFailed();

// The one line for lost output, and EXIT_CANNOT_WRITE.
int ReportOutputFailure(const std::string& command);

// The session on the module given with --module, or the one beside the program.
Parsed<HostSession*> OpenSession(const Arguments& arguments);

// The bounds of the text files the commands read (test suites, games, openings): the
// longest line, and the largest file.
inline constexpr size_t TEXT_FILE_LONGEST_LINE = 65536;
inline constexpr size_t TEXT_FILE_LARGEST = 16 << 20;

// The lines of a text file without their line ends ("\n" or "\r\n"), for messages naming
// `path`; a UTF-8 byte-order mark at its start is dropped, and a directory or an unreadable
// file is refused. A line longer than `longestLine` bytes, or a file longer than
// `largestFile`, is refused as soon as it is met ("path:N: ..."), so that a file of one huge
// line, or an endless one, costs no more memory than that.
Parsed<std::vector<std::string>> ReadTextLines(const std::string& path, size_t longestLine,
                                               size_t largestFile = TEXT_FILE_LARGEST);

}  // namespace orvane::cli
