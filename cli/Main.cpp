#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
#include "cli/os/StandardStreams.h"

namespace {

constexpr const char* USAGE =
    "usage: orvane COMMAND [ARGUMENTS]\n"
    "  play    [--level N] [--colour black|white] [--self] [--from POSITION] [--plain]\n"
    "          a game against the engine in the terminal\n"
    "  analyze POSITION [--level N] [--time SECONDS] [--json]\n"
    "          one think on a position, with its result\n"
    "  solve   FILE [--wld]\n"
    "          solve every position of a test suite and compare with its values\n"
    "  nboard  the engine side of the NBoard protocol on standard input and output\n"
    "  perft   DEPTH [POSITION]\n"
    "          count the move sequences of DEPTH plies (a pass is a ply)\n"
    "Every command takes --module PATH (default: orvane3.ai beside this program).\n"
    "A POSITION is 64 squares a1..h8 (X or * Black, O White, - empty), a space and the\n"
    "side to move (X or O).\n";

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
    if (words.empty() || words[0] == "help" || words[0] == "--help" || words[0] == "-h") {
        std::fputs(USAGE, words.empty() ? stderr : stdout);
        return words.empty() ? EXIT_BAD_INPUT : Checked("help", 0);
    }
    const std::string command = words[0];
    words.erase(words.begin());
    if (command == "play") return Checked(command, RunPlay(words));
    if (command == "analyze" || command == "analyse") return Checked(command, RunAnalyze(words));
    if (command == "solve") return Checked(command, RunSolve(words));
    if (command == "nboard") return Checked(command, RunNboard(words));
    if (command == "perft") return Checked(command, RunPerft(words));
    std::fprintf(stderr, "orvane: unknown command '%s' ('orvane help' lists the commands)\n",
                 OneLine(command).c_str());
    return EXIT_BAD_INPUT;
}
