#pragma once

// Reading what the program under test wrote: lines, words and one-line JSON objects.

#include <sstream>
#include <string>
#include <vector>

namespace orvane::cli::testing {

inline std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The rest of the first line that starts with `prefix`; "" when there is none.
inline std::string LineStarting(const std::string& output, const std::string& prefix) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    return "";
}

// The value of "name": in a one-line JSON object, as text.
inline std::string JsonField(const std::string& json, const std::string& name) {
    const size_t at = json.find("\"" + name + "\":");
    if (at == std::string::npos) return "";
    size_t start = at + name.size() + 3;
    size_t end = start;
    if (json[start] == '"') {
        end = json.find('"', start + 1);
        return json.substr(start + 1, end - start - 1);
    }
    while (end < json.size() && json[end] != ',' && json[end] != '}')
        ++end;
    return json.substr(start, end - start);
}

}  // namespace orvane::cli::testing
