// Positions as the command line and files give them: any text is read or rejected with a
// message, never crashes, and what is read writes back as the same position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/formats/Position.h"
#include "cli/formats/Square.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orvane::cli::Parsed<orvane::cli::Position> position = orvane::cli::ParsePosition(text);
    if (position.ok()) {
        const auto again = orvane::cli::ParsePosition(orvane::cli::PositionText(position.value()));
        if (!again.ok() || !(again.value() == position.value())) std::abort();
    } else if (position.error().empty()) {
        std::abort();
    }
    orvane::cli::ParseMove(text, size % 2 == 0);
    return 0;
}
