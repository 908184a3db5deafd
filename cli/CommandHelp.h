#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvane::cli {

// The overview of every command: what `orvane help` and `orvane --help` print.
std::string ProgramUsage();

// One command's options and what they do (`orvane COMMAND --help`, `orvane help COMMAND`);
// nullopt for a name that is no command.
std::optional<std::string> CommandHelp(const std::string& command);

// "Orvane 3.00.a08" for interface version 0x300A08: the module's caption, which carries
// the version that Initialize accepts.
std::string ModuleCaption(int32_t interfaceVersion);

}  // namespace orvane::cli
