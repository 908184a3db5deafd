#include "cli/formats/MoveSequence.h"

#include <cctype>

#include "cli/formats/Square.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

bool IsSeparator(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '-' || c == ',';
}

}  // namespace

Parsed<std::vector<int32_t>> ParseMoveSequence(std::string_view text) {
    std::vector<int32_t> moves;
    size_t at = 0;
    while (true) {
        while (at < text.size() && IsSeparator(text[at]))
            ++at;
        if (at >= text.size()) break;
        const std::string_view pair = text.substr(at, 2);
        const Parsed<int32_t> move = ParseMove(pair);
        if (!move.ok()) {
            return Parsed<std::vector<int32_t>>::Fail(
                Cat("move ", std::to_string(moves.size() + 1), " (", Quoted(pair), " at character ",
                    std::to_string(at + 1), ") is not a square a1..h8 or pa"));
        }
        moves.push_back(move.value());
        at += 2;
    }
    if (moves.empty()) return Parsed<std::vector<int32_t>>::Fail("no moves given");
    return Parsed<std::vector<int32_t>>::Ok(std::move(moves));
}

}  // namespace orvane::cli
