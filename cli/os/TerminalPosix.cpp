#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "cli/os/Terminal.h"

namespace orvane::cli {

bool IsTerminal(std::FILE* stream) {
    if (isatty(fileno(stream)) == 0) return false;
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strcmp(term, "dumb") != 0;
}

}  // namespace orvane::cli
