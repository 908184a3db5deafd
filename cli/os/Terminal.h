#pragma once

#include <cstddef>
#include <cstdio>

namespace orvane::cli {

// Whether the stream is a terminal that can redraw a line and show colours. Where it is
// not (a pipe, a file, a terminal without escape sequences) the output stays plain.
bool IsTerminal(std::FILE* stream);

// The width of the terminal the stream writes to, in columns; 0 when it is not a terminal
// or does not say.
size_t TerminalColumns(std::FILE* stream);

}  // namespace orvane::cli
