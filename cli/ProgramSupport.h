#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// What a reader of a text file does with a line (numbered from 1): nullopt to go on, or the
// message that ends the reading.
using TextLineTaker =
    std::function<std::optional<std::string>(std::string_view line, size_t number)>;

// Hands each line of a text file, without its line end ("\n" or "\r\n"), to `take` as it is
// read, so that the file costs one line of memory, whatever the caller keeps of it; a UTF-8
// byte-order mark at its start is dropped, and a directory or an unreadable file is refused.
// A line longer than `longestLine` bytes, or a file longer than `largestFile`, is refused as
// soon as it is met ("path:N: ..."), so that an endless file ends too. nullopt when every line
// was taken; otherwise the message, `take`'s own as it gave it.
std::optional<std::string> ReadTextLines(const std::string& path, size_t longestLine,
                                         const TextLineTaker& take,
                                         size_t largestFile = TEXT_FILE_LARGEST);

}  // namespace orvane::cli
