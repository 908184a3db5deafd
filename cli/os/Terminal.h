#pragma once

#include <cstdio>

namespace orvane::cli {

// Whether the stream is a terminal that can redraw a line and show colours. Where it is
// not (a pipe, a file, a terminal without escape sequences) the output stays plain.
bool IsTerminal(std::FILE* stream);

}  // namespace orvane::cli
