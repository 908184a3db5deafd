#include <cstdio>

#include "cli/CommandHelp.h"
#include "cli/Commands.h"
#include "cli/ProgramSupport.h"

namespace orvane::cli {

// The program's version, and the module's caption once it has accepted the interface
// version; the module is loaded as every command loads it (--module PATH).
int RunVersion(const Arguments& arguments) {
    std::printf("orvane %s\n", ORVANE_PROGRAM_VERSION);
    std::fflush(stdout);
    const Parsed<HostSession*> session = OpenSession(arguments);
    if (!session.ok()) return Report("--version", session.error(), EXIT_NO_ENGINE);
    std::printf("module: %s (interface version 0x%X)\n", ModuleCaption(INTERFACE_VERSION).c_str(),
                static_cast<unsigned>(INTERFACE_VERSION));
    return 0;
}

}  // namespace orvane::cli
