#pragma once

// Watches what the loaded module asks of the Windows user interface: every message box
// (its owner, text, caption and flags) and every change of a window class's icon. The
// module's imports of MessageBoxA and SetClassLongA are pointed at the test's own
// functions, which note the call and then call Windows: the boxes are real windows,
// closed as a user would close them, by a thread of the test that finds the box by its
// caption and presses OK.

#include <cstdint>

#include "host/tests/win32/Win32Lock.h"

namespace orvane::hosttest::win32 {

// Hooks the module's imports. Returns false when the module imports either function
// under another name (then nothing can be watched).
bool WatchUserInterface(HMODULE module);

// From now on every box and icon change is also noted on standard error, one line each
// (a child process's report to its parent).
void NoteUserInterfaceEvents();

}  // namespace orvane::hosttest::win32
