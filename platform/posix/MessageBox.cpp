#include <cstdio>

#include "platform/Platform.h"
#include "platform/posix/HostHooks.h"

namespace orvane::platform {
namespace {

constexpr int32_t OK_BUTTON_CODE = 1;

}  // namespace

// A POSIX system has no message box of its own: the box is one line on standard
// error, "caption: message", and counts as closed by the user at once with OK. The
// owner and the flags have nothing to act on there. A hosting process can show boxes
// of its own through OrvaneHostMessageBox.
int32_t ShowMessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t flags) {
    int32_t button = 0;
    if (posix::CallHostMessageBox(owner, text, caption, flags, &button)) return button;
    // One call, so the line is written whole even while other threads write too.
    if (std::fprintf(stderr, "%s: %s\n", caption, text) < 0) return 0;
    return OK_BUTTON_CODE;
}

}  // namespace orvane::platform
