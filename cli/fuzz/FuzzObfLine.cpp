// Test-suite lines: read or rejected with a message; an entry read always has a score.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/formats/Obf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto entry = orvane::cli::ParseObfLine(line);
    if (!entry.ok()) {
        if (entry.error().empty()) std::abort();
        return 0;
    }
    if (entry.value()) {
        const int32_t best = entry.value()->BestScore();
        if (best <= -128 || best >= 128) std::abort();
    }
    return 0;
}
