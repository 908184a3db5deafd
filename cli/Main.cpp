#include <cstdio>
#include <string>
#include <vector>

#include "cli/CommandHelp.h"
#include "cli/CommandTable.h"
#include "cli/ProgramSupport.h"
#include "cli/batch/BatchOptions.h"
#include "cli/os/StandardStreams.h"

namespace {

// Whether the words of a command ask for its help (before any "--" that ends the options).
bool AsksForHelp(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (word == "--") return false;
        if (word == "--help" || word == "-h") return true;
    }
    return false;
}

int ShowHelp(const std::string& command) {
    using namespace orvane::cli;
    if (const auto help = CommandHelp(command)) {
        std::fputs(help->c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "orvane help: '%s' is not a command ('orvane help' lists them)\n",
                 OneLine(command).c_str());
    return EXIT_BAD_INPUT;
}

// The command's options read by its table, then the command itself.
int Run(const orvane::cli::CommandDefinition& command, const std::vector<std::string>& words) {
    using namespace orvane::cli;
    const Parsed<Arguments> arguments = ParseArguments(WithJobsValue(words), OptionsOf(command));
    if (!arguments.ok()) return Report(command.name, arguments.error());
    return command.run(arguments.value());
}

// Output that never arrived is a failure, whatever the command made of its work; a command
// that failed otherwise has said so already.
int Checked(const std::string& command, int status) {
    using namespace orvane::cli;
    if ((status == 0 || status == EXIT_MISMATCH) && OutputFailed()) {
        return ReportOutputFailure(command);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvane::cli;
    GuardStandardStreams();
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" ||
        (words[0] == "help" && words.size() == 1)) {
        std::fputs(ProgramUsage().c_str(), words.empty() ? stderr : stdout);
        return words.empty() ? EXIT_BAD_INPUT : Checked("help", 0);
    }
    const std::string name = words[0];
    words.erase(words.begin());
    if (name == "help") return Checked(name, ShowHelp(words[0]));
    const CommandDefinition* command = FindCommand(name);
    if (command == nullptr) {
        std::fprintf(stderr, "orvane: unknown command '%s' ('orvane help' lists the commands)\n",
                     OneLine(name).c_str());
        return EXIT_BAD_INPUT;
    }
    if (AsksForHelp(words)) return Checked(name, ShowHelp(name));
    return Checked(name, Run(*command, words));
}
