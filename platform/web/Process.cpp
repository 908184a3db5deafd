#include <emscripten/emscripten.h>

#include "platform/Platform.h"
#include "platform/web/Page.h"

namespace orvane::platform {

// The page is the process: the module tells it that it has ended, then ends its runtime
// (its workers are stopped, and the call that got here unwinds to the page as an exit,
// never returning into the module). The page calls nothing of it afterwards.
void ExitProcess(uint32_t exitCode) {
    orvane_web_process_exit(exitCode);
    emscripten_force_exit(static_cast<int>(exitCode));
    __builtin_unreachable();
}

}  // namespace orvane::platform
