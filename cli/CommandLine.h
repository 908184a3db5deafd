#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/formats/Parsed.h"

namespace orvane::cli {

// One option of a subcommand: "--name VALUE" or "--name=VALUE" for one that takes a value,
// "--name" alone for a switch. The same entry gives the parser its rule and the help its
// line.
struct OptionDefinition {
    std::string name;     // without the dashes
    std::string value{};  // what the help calls its value ("N", "FILE"); empty for a switch
    std::string help{};   // its lines in the command's help; empty keeps it out of the help

    bool TakesValue() const { return !value.empty(); }
};

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;  // switches hold ""

    bool Has(const std::string& name) const { return values.count(name) != 0; }
    std::optional<std::string> Value(const std::string& name) const;
};

Parsed<Arguments> ParseArguments(const std::vector<std::string>& words,
                                 const std::vector<OptionDefinition>& definitions);

// Numbers of flags, with the flag's name in the message: "--level: 'x' is not ...".
Parsed<int32_t> ParseIntegerFlag(const std::string& name, const std::string& text, int32_t low,
                                 int32_t high);
Parsed<double> ParseSecondsFlag(const std::string& name, const std::string& text);

}  // namespace orvane::cli
