#include "cli/os/StandardStreams.h"

namespace orvane::cli {

// Windows keeps the standard handles in slots of their own, apart from the handles of the
// files a program opens, and the C run-time reserves descriptors 0 to 2 for them: a file
// opened later never becomes standard output, so there is nothing to guard.
void GuardStandardStreams() {}

}  // namespace orvane::cli
