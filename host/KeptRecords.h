#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Platform.h"

namespace orvane::host {

// What the module keeps of its host: the addresses of the host's records that Initialize
// was given (a host's own records are hostkit::HostRecords). Its own handle the platform
// keeps (platform::ModuleInstance).

// The host's board and window information record, kept by Initialize. Initialize may
// rebind them while other host threads call the board calls or a box thread reads the
// window, so each is one atomic address. The think record and the status text are kept
// in the search's ThinkRecords, rebound only while no think runs.
extern std::atomic<int8_t*> HostBoard;
extern std::atomic<const uint8_t*> HostWindowInfo;

// "Orvane 3.00.a08", the caption of Initialize's boxes, formatted by Initialize.
inline constexpr int32_t CAPTION_TEXT_BYTES = 20;
extern char CaptionText[CAPTION_TEXT_BYTES];

// The host's main window as the record says now; the host may change it at any time,
// so it is read afresh at every use. 0 before Initialize.
platform::WindowHandle HostMainWindow();

}  // namespace orvane::host
