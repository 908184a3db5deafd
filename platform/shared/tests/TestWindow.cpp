// Test windows where there is no window system: a window is a handle the class-icon
// registry has not seen before.

#include "platform/tests/TestWindow.h"

#include <atomic>

namespace orvane::platform::testing {
namespace {

std::atomic<WindowHandle> LastWindow{0x5000};

}  // namespace

WindowHandle OpenTestWindow() {
    return LastWindow.fetch_add(1) + 1;
}

void CloseTestWindow(WindowHandle /*window*/) {}

}  // namespace orvane::platform::testing
