#pragma once

// The module's phase label, read while its think thread may be rewriting it.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "host/orvane3.h"

namespace orvane::hostkit {

// A label changes once per search phase at most, so two or three copies agree at once;
// copies that keep disagreeing give no label rather than a guess.
inline constexpr int32_t STATUS_READ_ATTEMPTS = 8;

// The module rewrites the label in place, byte by byte: it zeroes the first byte, writes the
// rest, and writes the first byte last. A copy taken meanwhile can still mix two labels
// behind an unchanged first byte ("STD PS-9" becoming "STD PS-10" can be copied as
// "STD PS-90"), so the whole label is copied again and again until two copies in a row
// agree; nullopt when they never do. `loadByte(i)` loads byte i of the buffer.
template <typename LoadByte>
std::optional<std::string> ReadStatusLabelWith(LoadByte&& loadByte) {
    char previous[ORVANE_STATUS_TEXT_BYTES] = {};
    for (int32_t attempt = 0; attempt < STATUS_READ_ATTEMPTS; ++attempt) {
        char copy[ORVANE_STATUS_TEXT_BYTES];
        for (int32_t i = 0; i < ORVANE_STATUS_TEXT_BYTES; ++i)
            copy[i] = loadByte(i);
        copy[ORVANE_STATUS_TEXT_BYTES - 1] = '\0';
        if (attempt > 0 && std::strcmp(copy, previous) == 0) return std::string(copy);
        std::memcpy(previous, copy, sizeof copy);
    }
    return std::nullopt;
}

// The label in the host's status text. Every load acquires, so that none moves before the
// one ahead of it.
inline std::optional<std::string> ReadStatusLabel(char* text) {
    return ReadStatusLabelWith([text](int32_t i) {
        return std::atomic_ref<char>(text[i]).load(std::memory_order_acquire);
    });
}

}  // namespace orvane::hostkit
