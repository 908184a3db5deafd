/*
 * Gives up the calling thread's processor turn through POSIX sched_yield.
 */
#include <sched.h>

#include "platform/Platform.h"

namespace orvane::platform {

void YieldThread() {
    sched_yield();
}

}  // namespace orvane::platform
