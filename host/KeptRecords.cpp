#include "host/KeptRecords.h"

#include <atomic>
#include <cstring>

#include "host/orvane3.h"
#include "search/AtomicRef.h"

namespace orvane::host {

std::atomic<int8_t*> HostBoard{nullptr};
std::atomic<const uint8_t*> HostWindowInfo{nullptr};
char CaptionText[CAPTION_TEXT_BYTES] = {};

// The host may rewrite the word while a box thread reads it, so an aligned word is read
// in one atomic load and can never be seen half old, half new. A record that is not
// aligned for it (the host's layout is its own) is copied as it stands.
platform::WindowHandle HostMainWindow() {
    const uint8_t* const record = HostWindowInfo.load(std::memory_order_acquire);
    if (record == nullptr) return 0;
    const uint8_t* const word = record + ORVANE_WINDOW_HANDLE_OFFSET;
    constexpr size_t atomicAlignment = AtomicRef<platform::WindowHandle>::required_alignment;
    if (reinterpret_cast<uintptr_t>(word) % atomicAlignment == 0) {
        // The word is only read, never written, through this reference.
        auto* const aligned = const_cast<platform::WindowHandle*>(
            reinterpret_cast<const platform::WindowHandle*>(word));
        return AtomicRef<platform::WindowHandle>(*aligned).load(std::memory_order_relaxed);
    }
    platform::WindowHandle window = 0;
    std::memcpy(&window, word, sizeof window);
    return window;
}

}  // namespace orvane::host
