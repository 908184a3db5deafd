#pragma once

// The Windows headers, included the same way by every file of the Win32 layer: only the
// parts we use, and no min/max macros.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "platform/Platform.h"

namespace orvane::platform::win32 {

// Handles cross this layer as pointer-sized integers; these turn them back.
inline HANDLE AsHandle(ThreadHandle thread) {
    return reinterpret_cast<HANDLE>(thread);
}

// A window handle is kept by the host as a 32-bit word.
inline HWND AsWindow(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}

}  // namespace orvane::platform::win32
