#include "platform/win32/Win32.h"

// The loader calls this for process and thread attach and detach, after the C++ run-time
// has set itself up and before it shuts down. The module records its instance handle
// every time and never refuses to load.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return orvane::platform::ModuleEntry(reinterpret_cast<orvane::platform::ModuleHandle>(instance),
                                         reason, reserved);
}
