#include "cli/formats/MoveSequence.h"

#include <cctype>
#include <string>

#include "cli/formats/Square.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

bool IsSeparator(char c) {
    return IsSpace(c) || c == '-' || c == ',';
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool IsColumn(char c) {
    return Lower(c) >= 'a' && Lower(c) <= 'h';
}

bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[i]) != word[i]) return false;
    }
    return true;
}

}  // namespace

bool LooksLikeMoveSequence(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    return !text.empty() && IsColumn(text.front());
}

Parsed<std::vector<int32_t>> ParseMoveSequence(std::string_view text) {
    using Result = Parsed<std::vector<int32_t>>;
    std::vector<int32_t> moves;
    size_t at = 0;
    while (true) {
        while (at < text.size() && IsSeparator(text[at]))
            ++at;
        if (at >= text.size()) break;
        const std::string_view rest = text.substr(at);
        if (StartsWithWord(rest, "pass") || StartsWithWord(rest, "pa")) {
            at += StartsWithWord(rest, "pass") ? 4 : 2;
            moves.push_back(PASS);
            continue;
        }
        const Parsed<int32_t> square = ParseSquareName(rest.substr(0, 2));
        if (!square.ok()) {
            size_t end = 0;
            while (end < rest.size() && !IsSeparator(rest[end]))
                ++end;
            return Result::Fail(Cat("move ", std::to_string(moves.size() + 1), " (",
                                    Quoted(rest.substr(0, end)), " at character ",
                                    std::to_string(at + 1), ") is not a square a1..h8 or a pass"));
        }
        moves.push_back(square.value());
        at += 2;
    }
    if (moves.empty()) return Result::Fail("no moves given");
    return Result::Ok(std::move(moves));
}

}  // namespace orvane::cli
