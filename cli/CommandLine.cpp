/*
 * Sorts a command's words into positional arguments and option values, and checks the numbers
 * among them. ParseArguments matches the words against the caller's definitions and stops at the
 * first one that breaks a rule; values stay text until one of the number parsers reads them.
 * Failures travel back as messages in Parsed, so nothing here prints or exits.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <charconv>

#include "cli/formats/Ggf.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

// Positions are words of 64 characters or more that may begin with "--"; option names
// are short words.
constexpr size_t OPTION_NAME_LIMIT = 20;

// The name's length runs from behind the dashes to "=" or the end: "--level=1018" has "=" at 7, so
// 5 characters. A defined name must stay below 20 characters, or its word counts as positional.
// "--" alone is too short to pass, which lets ParseArguments see it as the end of the options.
bool LooksLikeOption(const std::string& word) {
    if (word.size() < 3 || word.compare(0, 2, "--") != 0) return false;
    const size_t end = std::min(word.find('='), word.size());
    return end - 2 < OPTION_NAME_LIMIT;
}

}  // namespace

std::optional<std::string> Arguments::Value(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

Parsed<Arguments> ParseArguments(const std::vector<std::string>& words,
                                 const std::vector<OptionDefinition>& definitions) {
    Arguments arguments;
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded || !LooksLikeOption(word)) {
            if (word == "--") {
                optionsEnded = true;
                continue;
            }
            arguments.positional.push_back(word);
            continue;
        }
        const size_t equals = word.find('=');
        const std::string name =
            word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionDefinition* definition = nullptr;
        for (const OptionDefinition& candidate : definitions) {
            if (candidate.name == name) definition = &candidate;
        }
        if (definition == nullptr) return Parsed<Arguments>::Fail("unknown option --" + name);
        if (!definition->TakesValue()) {
            if (equals != std::string::npos) {
                return Parsed<Arguments>::Fail("option --" + name + " takes no value");
            }
            arguments.values[name] = "";
            continue;
        }
        if (equals != std::string::npos) {
            // Only the first "=" separates: "--save=a=b" stores "a=b". A repeated option keeps its
            // last value.
            arguments.values[name] = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
            // The next word is the value even when it begins with dashes; advancing i keeps it
            // from being parsed again.
            arguments.values[name] = words[++i];
        } else {
            return Parsed<Arguments>::Fail("option --" + name + " needs a value");
        }
    }
    return Parsed<Arguments>::Ok(std::move(arguments));
}

Parsed<int32_t> ParseIntegerFlag(const std::string& name, const std::string& text, int32_t low,
                                 int32_t high) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "12x" yields 12 without an error
    // and only the end check refuses it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return Parsed<int32_t>::Fail("--" + name + ": " + Quoted(text) +
                                     " is not a whole number from " + std::to_string(low) + " to " +
                                     std::to_string(high));
    }
    return Parsed<int32_t>::Ok(value);
}

Parsed<double> ParseSecondsFlag(const std::string& name, const std::string& text) {
    constexpr double DAY = 86400.0;
    const std::optional<double> value = ParseDecimal(text);
    if (!value || *value <= 0.0 || *value > DAY) {
        return Parsed<double>::Fail("--" + name + ": " + Quoted(text) +
                                    " is not a number of seconds above 0 and at most 86400");
    }
    return Parsed<double>::Ok(*value);
}

}  // namespace orvane::cli
