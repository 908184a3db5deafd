#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Platform.h"

namespace orvane::host {

// The module's own handle, recorded by the module entry at load and unload.
extern std::atomic<platform::ModuleHandle> ModuleInstance;

// The host's board and window information record, kept by Initialize. The think record
// and the status text are kept in the search's ThinkRecords.
extern int8_t* HostBoard;
extern const uint8_t* HostWindowInfo;

// "Orvane 3.00.a08", the caption of Initialize's boxes, formatted by Initialize.
inline constexpr int32_t CAPTION_TEXT_BYTES = 20;
extern char CaptionText[CAPTION_TEXT_BYTES];

// Where the host keeps its main window's handle in the window information record.
inline constexpr int32_t WINDOW_HANDLE_OFFSET = 52;

// The host's main window as the record says now; the host may change it at any time,
// so it is read afresh at every use. 0 before Initialize.
platform::WindowHandle HostMainWindow();

}  // namespace orvane::host
