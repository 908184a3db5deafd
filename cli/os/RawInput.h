#pragma once

#include <cstddef>
#include <cstdio>

namespace orvane::cli {

// Reads what the stream has to give, at least one byte, waiting for it; 0 at the end of
// input. For a thread that does nothing but read the stream.
//
// On Windows the bytes come from the stream's system handle, around the C library: it
// locks a stream for the whole of a blocking read, and the exit of the program, which
// flushes every stream, would wait for that lock as long as the reader waits for input.
size_t ReadAvailable(std::FILE* input, char* buffer, size_t capacity);

}  // namespace orvane::cli
