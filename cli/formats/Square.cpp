/*
 * Maps between move names and square numbers 0 to 63, with PASS for a pass. Reading ignores case;
 * writing picks the case from the side, and the screen and protocol forms are MoveName with a
 * fixed side. ParseMove tries the pass words before a square name.
 */
#include "cli/formats/Square.h"

#include <cctype>

#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // `word` must be in lower case already; only `text` is lowered.
        if (Lower(text[i]) != word[i]) return false;
    }
    return true;
}

bool IsPassPrefix(std::string_view text) {
    constexpr std::string_view pass = "pass";
    // Empty text is refused, as it would match the prefix of length 0.
    if (text.empty() || text.size() > pass.size()) return false;
    return EqualsIgnoringCase(text, pass.substr(0, text.size()));
}

}  // namespace

Parsed<int32_t> ParseSquareName(std::string_view text) {
    if (text.size() == 2) {
        const char column = Lower(text[0]);
        const char row = text[1];
        if (column >= 'a' && column <= 'h' && row >= '1' && row <= '8') {
            // For "d3" this is 2 * 8 + 3 = 19.
            return Parsed<int32_t>::Ok((row - '1') * 8 + (column - 'a'));
        }
    }
    return Parsed<int32_t>::Fail(Cat(Quoted(text), " is not a square a1..h8"));
}

Parsed<int32_t> ParseMove(std::string_view text, bool passPrefixes) {
    if (EqualsIgnoringCase(text, "pa") || EqualsIgnoringCase(text, "pass") ||
        (passPrefixes && IsPassPrefix(text))) {
        return Parsed<int32_t>::Ok(PASS);
    }
    Parsed<int32_t> square = ParseSquareName(text);
    if (square.ok()) return square;
    // Replaces the square reader's message, which doesn't mention a pass.
    return Parsed<int32_t>::Fail(Cat(Quoted(text), " is not a move (a1..h8 or PA)"));
}

std::string SquareName(int32_t square) {
    // PASS is out of range too, so MoveName handles it before calling.
    if (square < 0 || square >= SQUARES) return "??";
    return {static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
}

std::string MoveName(int32_t move, int32_t side) {
    std::string name = move == PASS ? "pa" : SquareName(move);
    if (side > 0) {
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

std::string ScreenMoveName(int32_t move) {
    return MoveName(move, -1);
}

std::string UpperMoveName(int32_t move) {
    return MoveName(move, 1);
}

}  // namespace orvane::cli
