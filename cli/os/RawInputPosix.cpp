#include "cli/os/RawInput.h"

namespace orvane::cli {

size_t ReadAvailable(std::FILE* input, char* buffer, size_t capacity) {
    if (capacity == 0) return 0;
    // One byte at a time through the stream's own buffer: it never waits for more than
    // the next byte, so a line is handed on as soon as its end arrives.
    const int c = std::fgetc(input);
    if (c == EOF) return 0;
    buffer[0] = static_cast<char>(c);
    return 1;
}

}  // namespace orvane::cli
