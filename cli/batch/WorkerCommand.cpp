#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"

namespace orvane::cli {

int RunWorker(const std::vector<std::string>& words) {
    if (!words.empty() && words[0] == "solve") {
        return RunSolveWorker({words.begin() + 1, words.end()});
    }
    // Not listed in the help: the program starts its own workers.
    return Report("worker", "give the work: solve (a worker process of solve --jobs)");
}

}  // namespace orvane::cli
