#pragma once

#include <string>

namespace orvane::cli {

// Prose broken into lines of at most `width` columns at spaces (a longer word stands on a
// line of its own), each line ended; the line ends already in the text are kept.
inline std::string Wrapped(const std::string& text, size_t width = 79) {
    std::string out;
    std::string line;
    std::string word;
    const auto flushWord = [&] {
        if (word.empty()) return;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ' || c == '\n') {
            flushWord();
            if (c == '\n') {
                out += line + "\n";
                line.clear();
            }
        } else {
            word += c;
        }
    }
    flushWord();
    if (!line.empty()) out += line + "\n";
    return out;
}

}  // namespace orvane::cli
