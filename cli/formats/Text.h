#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvane::cli {

// White space as the C locale has it: blank, tab, line ends, vertical tab, form feed.
inline bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// `text` without the white space at either end.
inline std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// -1, 0 or +1: the sign of `value` (a win/loss/draw result from an exact score).
inline int32_t Sign(int64_t value) {
    return (value > 0) - (value < 0);
}

// `text` in lower case, as the C locale has it.
inline std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Joins pieces of a message into one string.
template <typename... Pieces>
std::string Cat(const Pieces&... pieces) {
    std::string out;
    (out.append(std::string_view(pieces)), ...);
    return out;
}

// A number with its sign: "+3", "0", "-2".
inline std::string Signed(int64_t value) {
    return Cat(value > 0 ? "+" : "", std::to_string(value));
}

// 'text' in quotes, cut after 40 characters, for messages about bad input.
inline std::string Quoted(std::string_view text) {
    constexpr size_t SHOWN = 40;
    if (text.size() > SHOWN) return Cat("'", text.substr(0, SHOWN), "...'");
    return Cat("'", text, "'");
}

// "1 empty square", "24 empty squares".
inline std::string EmptySquares(int64_t count) {
    return Cat(std::to_string(count), count == 1 ? " empty square" : " empty squares");
}

// Milliseconds as seconds with three decimals: 1234 is "1.234".
inline std::string Seconds(uint64_t milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%03u",
                  static_cast<unsigned long long>(milliseconds / 1000),
                  static_cast<unsigned>(milliseconds % 1000));
    return text;
}

// Seconds as whole milliseconds, rounded: a time limit on the session's clock.
inline uint32_t Milliseconds(double seconds) {
    return static_cast<uint32_t>(seconds * 1000.0 + 0.5);
}

}  // namespace orvane::cli
