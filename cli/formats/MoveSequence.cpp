/*
 * Turns a typed list of moves into square numbers and PASS, without asking whether a move is
 * legal. One loop walks the text by an index, skipping separators and move numbers, then taking a
 * pass word or a two-character square name. The first piece that fits none of these ends the
 * reading with a message that gives its place. A separate test looks only at the start of a text
 * to tell a move list from a board.
 */
#include "cli/formats/MoveSequence.h"

#include <cctype>
#include <string>

#include "cli/formats/Square.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

bool IsSeparator(char c) {
    return IsSpace(c) || c == '-' || c == ',' || c == ';';
}

// A move number as players write them ("12."): its length, 0 when there is none. None
// starts with 0, so that a board ("0." is a white disc and an empty square) is none.
size_t MoveNumberLength(std::string_view text) {
    if (text.empty() || text.front() == '0') return 0;
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    return digits > 0 && digits < text.size() && text[digits] == '.' ? digits + 1 : 0;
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
    return !text.empty() && (IsColumn(text.front()) || MoveNumberLength(text) > 0);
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
        if (const size_t number = MoveNumberLength(rest); number > 0) {
            at += number;
            continue;
        }
        // The longer word is tried first: taking two characters of "pass" would leave "ss", which
        // is no square.
        if (StartsWithWord(rest, "pass") || StartsWithWord(rest, "pa")) {
            at += StartsWithWord(rest, "pass") ? 4 : 2;
            moves.push_back(PASS);
            continue;
        }
        // Taking at most two characters lets moves run together: "f5d6" gives 37, then 43.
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
    // Text of nothing but separators and move numbers, such as "1. 2.", ends here too.
    if (moves.empty()) return Result::Fail("no moves given");
    return Result::Ok(std::move(moves));
}

}  // namespace orvane::cli
