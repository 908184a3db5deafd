#pragma once

// The rule of Othello written the plain way, with row and column coordinates and a bounds
// test on every step, for tests to check faster forms and whole programs against. It needs
// nothing but the standard library, so tests that must not link the engine use it too.

#include <array>
#include <cstdint>

namespace orvane::testing {

using PlainBoard = std::array<int8_t, 64>;

// Plays `side` (+1 or -1) on `square` of `board` in place: in each of the eight directions,
// the unbroken run of opponent discs next to `square` is flipped when a disc of `side`
// follows it. Returns the number of discs flipped; 0 (an occupied square or an illegal
// move) leaves the board as it was.
inline int32_t PlainApplyMove(int32_t side, PlainBoard& board, int32_t square) {
    if (board[square] != 0) return 0;
    const int32_t row = square / 8;
    const int32_t column = square % 8;
    const auto inside = [](int32_t r, int32_t c) { return r >= 0 && r < 8 && c >= 0 && c < 8; };
    int32_t total = 0;
    for (int32_t dr = -1; dr <= 1; ++dr) {
        for (int32_t dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            int32_t r = row + dr;
            int32_t c = column + dc;
            int32_t run = 0;
            while (inside(r, c) && board[r * 8 + c] == -side) {
                r += dr;
                c += dc;
                ++run;
            }
            if (run == 0 || !inside(r, c) || board[r * 8 + c] != side) continue;
            for (int32_t k = 1; k <= run; ++k) {
                board[(row + k * dr) * 8 + column + k * dc] = static_cast<int8_t>(side);
            }
            total += run;
        }
    }
    if (total > 0) board[square] = static_cast<int8_t>(side);
    return total;
}

}  // namespace orvane::testing
