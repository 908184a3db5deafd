#pragma once

#include <cstdint>
#include <cstring>

#include "board/Board.h"

namespace orvane {

// Copies a board as eight 8-byte words, inline: the stack's boards are copied at every
// node, where a call of the library's general copy would cost more than the copy itself.
// Each word goes through memcpy so that the bytes may sit at any address and be read
// through any type; the compiler turns each into a plain load and store.
inline void CopyBoard(int8_t* to, const int8_t* from) {
    constexpr int32_t WORD_BYTES = sizeof(uint64_t);
    for (int32_t offset = 0; offset < BOARD_SQUARES; offset += WORD_BYTES) {
        uint64_t word;
        std::memcpy(&word, from + offset, WORD_BYTES);
        std::memcpy(to + offset, &word, WORD_BYTES);
    }
}

}  // namespace orvane
