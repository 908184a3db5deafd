#pragma once

#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace orvane::cli {

// One subcommand of the program: the parser reads its options, the help prints them with
// its texts, and the dispatcher finds it by name and runs it on what the parser made of the
// words. Every command also takes --module PATH, given once in OptionsOf.
struct CommandDefinition {
    std::string name;
    std::vector<std::string> aliases{};       // other names that run it ("analyse")
    std::string arguments{};                  // its words besides the options ("FILE")
    std::string summary{};                    // its line in the program's overview
    std::string description{};                // what its help says before the options
    std::vector<OptionDefinition> options{};  // in the order the help shows them
    std::string notes{};                      // what its help says after the options
    int (*run)(const Arguments& arguments) = nullptr;
    bool hidden = false;  // left out of the overview
};

// Every command, in the order the overview lists them.
const std::vector<CommandDefinition>& Commands();

// The command called `name` or one of its aliases; nullptr for a name that is no command.
const CommandDefinition* FindCommand(const std::string& name);

// What the parser accepts for `command`: its options and --module.
std::vector<OptionDefinition> OptionsOf(const CommandDefinition& command);

}  // namespace orvane::cli
