#pragma once

// Replaces a function that a loaded module imports from a system DLL with one of the
// test's, in that module's import address table only. The test host uses it to watch
// what the module asks of Windows (the real function is still called).

#include "host/tests/win32/Win32Lock.h"

namespace orvane::hosttest::win32 {

// Points `module`'s import of `dll`!`function` at `replacement`. Returns the address it
// held before (the real function), or nullptr when the module has no such import.
void* HookImport(HMODULE module, const char* dll, const char* function, void* replacement);

}  // namespace orvane::hosttest::win32
