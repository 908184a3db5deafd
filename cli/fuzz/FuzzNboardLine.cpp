// Protocol lines: every line is a command, an ignored one, or a message for a status line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/nboard/NboardLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto command = orvane::cli::ParseNboardLine(line);
    if (!command.ok() && command.error().empty()) std::abort();
    return 0;
}
