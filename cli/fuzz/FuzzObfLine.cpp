// Test-suite lines: read or rejected with a short message; a score read is a disc difference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "cli/formats/Obf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto entry = orvane::cli::ParseObfLine(line);
    if (!entry.ok()) {
        // A message quotes at most an excerpt of the line, however long the line is.
        constexpr size_t LONGEST_MESSAGE = 200;
        if (entry.error().empty() || entry.error().size() > LONGEST_MESSAGE) std::abort();
        return 0;
    }
    if (entry.value()) {
        const std::optional<int32_t> best = entry.value()->BestScore();
        if (best && (*best <= -128 || *best >= 128)) std::abort();
    }
    return 0;
}
