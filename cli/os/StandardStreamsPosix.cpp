#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cli/os/StandardStreams.h"

namespace orvane::cli {

void GuardStandardStreams() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free number, which is this one: the lower ones are open.
        const int opened = open("/dev/null", O_RDONLY);
        if (opened != descriptor && opened >= 0) close(opened);
    }
}

}  // namespace orvane::cli
