#pragma once

#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::cli {

// What the tallies of a batch (a solved suite, a series) share: added up figure by figure
// from their shards, and written on a shard's figures line in words that read back.

// Adds each of `members` of `from` to those of `to`.
template <typename Tally, typename... Members>
void AddFigures(Tally& to, const Tally& from, Members... members) {
    ((to.*members += from.*members), ...);
}

// The words of a shard's figures line, as white space parts them.
inline std::vector<std::string> FigureWords(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A figure of such a line: a whole number from `low` to `high`, the word and nothing else
// ("-0" is not one).
template <typename Number>
bool ReadFigure(const std::string& word, Number low, Number high, Number& value) {
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    return !word.empty() && error == std::errc() && end == last && value >= low && value <= high &&
           (word.front() != '-' || value != 0);
}

}  // namespace orvane::cli
