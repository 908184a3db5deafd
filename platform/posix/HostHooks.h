#pragma once

// Stand-ins that the process hosting the module may provide for parts of the platform
// that a test cannot drive otherwise: the message box, the class icon of a window and
// the processor's feature flags. The hosting program defines any of these functions
// with C linkage and exports them from its executable (link it with -rdynamic, or set
// ENABLE_EXPORTS in CMake); the module looks each one up by name in the process's
// global scope at every use and falls back to the platform's own behaviour when it
// is absent or declines. The module itself exports none of them.

#include <cstdint>

extern "C" {

// Shows a box in place of the platform's one-line box on standard error, on the
// calling thread, returning when the box is closed. Returns nonzero and stores the
// button's code in *button when it showed the box; 0 lets the platform show its own.
int32_t OrvaneHostMessageBox(uint32_t owner, const char* text, const char* caption, uint32_t flags,
                             int32_t* button);

// Told after every change of a window's class icon: the window and the icon's file
// bytes (a null address and 0 when the icon was cleared).
void OrvaneHostClassIconChanged(uint32_t window, const uint8_t* iconFile, uint32_t iconBytes);

// Answers for the processor: returns nonzero and stores the EDX result of CPUID leaf 1
// in *edx, or returns 0 to let the processor answer.
int32_t OrvaneHostProcessorFeatures(uint32_t* edx);

}  // extern "C"

namespace orvane::platform::posix {

// Each calls the hosting process's function of the same name when it defines one;
// without one they return false (and do nothing).
bool CallHostMessageBox(uint32_t owner, const char* text, const char* caption, uint32_t flags,
                        int32_t* button);
bool CallHostClassIconChanged(uint32_t window, const uint8_t* iconFile, uint32_t iconBytes);
bool CallHostProcessorFeatures(uint32_t* edx);

}  // namespace orvane::platform::posix
