#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "hostkit/ModuleExports.h"

namespace orvane::hostkit {

inline constexpr int32_t BOARD_SQUARES = 64;
// What the guard behind the status text holds while nothing has written past the label.
inline constexpr char STATUS_GUARD_BYTE = 0x5A;

// The four records a host hands Initialize. The module keeps their addresses and writes
// into them from its think thread, so a host keeps them alive (in static storage) for as
// long as the module is loaded.
struct HostRecords {
    alignas(8) std::array<int8_t, BOARD_SQUARES> board{};
    ORVANE_THINK_RECORD think{};
    char statusText[ORVANE_STATUS_TEXT_BYTES] = {};
    // Right behind the status text and never written by the module, so that a label
    // written past its bytes shows.
    char statusGuard[16];
    // The module reads only the window handle at ORVANE_WINDOW_HANDLE_OFFSET.
    alignas(8) uint8_t windowInfo[64] = {};

    HostRecords() { std::memset(statusGuard, STATUS_GUARD_BYTE, sizeof statusGuard); }

    void SetWindowHandle(uint32_t window) {
        std::memcpy(windowInfo + ORVANE_WINDOW_HANDLE_OFFSET, &window, sizeof window);
    }

    bool StatusGuardIntact() const {
        for (const char byte : statusGuard) {
            if (byte != STATUS_GUARD_BYTE) return false;
        }
        return true;
    }
};

// Initialize with every record: ORVANE_READY or why the module refused.
inline int32_t InitializeWith(const ModuleExports& module, HostRecords& records,
                              int32_t interfaceVersion = INTERFACE_VERSION) {
    return module.Initialize(interfaceVersion, records.board.data(), &records.think.side,
                             records.statusText, records.windowInfo);
}

}  // namespace orvane::hostkit
