// Move sequences as the command line gives them: read or rejected with a short message;
// what is read names squares and passes only, and writes back as the same sequence.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/formats/MoveSequence.h"
#include "cli/formats/Square.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto moves = orvane::cli::ParseMoveSequence(text);
    if (!moves.ok()) {
        constexpr size_t LONGEST_MESSAGE = 200;
        if (moves.error().empty() || moves.error().size() > LONGEST_MESSAGE) std::abort();
        return 0;
    }
    std::string written;
    for (const int32_t move : moves.value()) {
        if (move != orvane::cli::PASS && (move < 0 || move >= orvane::cli::SQUARES)) std::abort();
        written += orvane::cli::MoveName(move, 1) + " ";
    }
    const auto again = orvane::cli::ParseMoveSequence(written);
    if (!again.ok() || again.value() != moves.value()) std::abort();
    return 0;
}
