// Game records: read or rejected with a message, whatever the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/formats/Ggf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto game = orvane::cli::ParseGgf(text);
    if (!game.ok() && game.error().empty()) std::abort();
    orvane::cli::ParseRecordedMove(text);
    return 0;
}
