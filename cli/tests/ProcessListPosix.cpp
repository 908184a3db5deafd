/*
 * Answers from Linux's /proc text files and keeps nothing between calls, so each result is a
 * snapshot that may be out of date once returned.
 */
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli/tests/ProcessList.h"

namespace orvane::cli::testing {

std::vector<uint32_t> ChildrenOf(uint32_t parent) {
    std::vector<uint32_t> children;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return children;
    while (const dirent* entry = readdir(proc)) {
        const std::string name = entry->d_name;
        // Process directories are named by their id in digits; this drops entries such as "self"
        // and keeps stoul from throwing on letters.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string text;
        std::getline(stat, text);
        // "pid (command) state ppid ...": the command may hold spaces; the figures follow
        // its last parenthesis.
        const size_t close = text.rfind(')');
        // A process that ended since readdir leaves the text empty and is skipped.
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 1));
        std::string state;
        // For "12 (a b) S 7 ...", state takes "S" and ppid 7.
        uint32_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) children.push_back(static_cast<uint32_t>(std::stoul(name)));
    }
    closedir(proc);
    return children;
}

bool KillProcess(uint32_t id) {
    // Success means the signal was sent; the process may still show as running briefly.
    return kill(static_cast<pid_t>(id), SIGKILL) == 0;
}

bool ProcessRuns(uint32_t id) {
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t close = text.rfind(')');
    // No stat line: the process is gone and already reaped.
    if (close == std::string::npos) return false;
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    rest >> state;
    // Z is a zombie awaiting its parent's wait, X a dead process.
    return !state.empty() && state != "Z" && state != "X";
}

void SleepMs(int32_t milliseconds) {
    usleep(static_cast<useconds_t>(milliseconds) * 1000);
}

}  // namespace orvane::cli::testing
