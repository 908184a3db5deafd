#pragma once

#include "platform/Platform.h"

namespace orvane::platform::testing {

// A window whose class icon a test may change, made by each layer's tests as its platform
// has them: on Windows a real window of a class of the test's own; where there is no
// window system (POSIX, the browser) a handle of the test's own, a new one each time.
WindowHandle OpenTestWindow();
void CloseTestWindow(WindowHandle window);

}  // namespace orvane::platform::testing
