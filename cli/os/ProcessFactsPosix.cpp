/*
 * Asks the Linux kernel afresh on each call and turns a failed query into a fallback value, so
 * callers have no error to handle.
 */
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "cli/os/ProcessFacts.h"

namespace orvane::cli {

std::string OwnProgramPath() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    return std::string(path, static_cast<size_t>(length));
}

int32_t UsableProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // The affinity mask can be smaller than the machine: a process pinned to 2 of 8 online
    // processors gets 2.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) return count;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int32_t>(online) : 1;
}

uint64_t PeakResidentKib() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss < 0) return 0;
    // Linux counts in KiB.
    return static_cast<uint64_t>(usage.ru_maxrss);
}

}  // namespace orvane::cli
