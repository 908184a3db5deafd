#include <cstdio>
#include <string>
#include <vector>

#include "cli/CommandHelp.h"
#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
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

// The program's version, and the module's caption once it has accepted the interface
// version; the module is loaded as every command loads it (--module PATH).
int ShowVersion(const std::vector<std::string>& words) {
    using namespace orvane::cli;
    std::printf("orvane %s\n", ORVANE_PROGRAM_VERSION);
    std::fflush(stdout);
    const Parsed<Arguments> arguments = ParseArguments(words, {{"module", true}});
    if (!arguments.ok()) return Report("--version", arguments.error());
    const Parsed<HostSession*> session = OpenSession(arguments.value());
    if (!session.ok()) return Report("--version", session.error(), EXIT_NO_ENGINE);
    std::printf("module: %s (interface version 0x%X)\n", ModuleCaption(INTERFACE_VERSION).c_str(),
                static_cast<unsigned>(INTERFACE_VERSION));
    return 0;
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
        std::fputs(ProgramUsage(), words.empty() ? stderr : stdout);
        return words.empty() ? EXIT_BAD_INPUT : Checked("help", 0);
    }
    const std::string command = words[0];
    words.erase(words.begin());
    if (command == "help") return Checked(command, ShowHelp(words[0]));
    if (command == "--version" || command == "version") return Checked(command, ShowVersion(words));
    if (CommandHelp(command) && AsksForHelp(words)) return Checked(command, ShowHelp(command));
    if (command == "play") return Checked(command, RunPlay(words));
    if (command == "analyze" || command == "analyse") return Checked(command, RunAnalyze(words));
    if (command == "solve") return Checked(command, RunSolve(words));
    if (command == "nboard") return Checked(command, RunNboard(words));
    if (command == "perft") return Checked(command, RunPerft(words));
    if (command == "worker") return RunWorker(words);
    std::fprintf(stderr, "orvane: unknown command '%s' ('orvane help' lists the commands)\n",
                 OneLine(command).c_str());
    return EXIT_BAD_INPUT;
}
