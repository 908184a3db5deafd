/*
 * Defines the one flag that stops a running think.
 */
#include "search/StopSignal.h"

namespace orvane {

// Once set, it stays true until ClearThinkStop.
std::atomic<bool> ThinkStopFlag{false};

}  // namespace orvane
