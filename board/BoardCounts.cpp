#include "board/BoardCounts.h"

#include <cstring>

#include "board/BoardStack.h"

namespace orvane {
namespace {

constexpr uint64_t LOW_SEVEN_BITS = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t HIGH_BITS = 0x8080808080808080ULL;

// Adds eight byte lanes at once, each lane wrapping modulo 256 with no carry into the
// next: the sum of the low seven bits, with the top bit of each lane fixed by xor.
constexpr uint64_t AddByteLanes(uint64_t a, uint64_t b) {
    return ((a & LOW_SEVEN_BITS) + (b & LOW_SEVEN_BITS)) ^ ((a ^ b) & HIGH_BITS);
}

static_assert(AddByteLanes(0xFF, 0x01) == 0x00);   // -1 + 1 wraps within its lane
static_assert(AddByteLanes(0xFF, 0xFF) == 0xFE);   // -1 + -1 = -2, no carry out
static_assert(AddByteLanes(0xFF00, 0x0100) == 0);  // lanes stay apart

}  // namespace

int32_t CountEmptiesOf(const int8_t* board) {
    int32_t empties = 0;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square)
        empties += board[square] == 0;
    return empties;
}

// The sum of all squares fits a signed byte (-64..64), so byte lanes that wrap modulo
// 256 give it exactly: add the eight words lane by lane, fold the lanes into the lowest
// one, and read that byte back as signed.
int32_t DiscBalanceOf(const int8_t* board, Side side) {
    uint64_t lanes = 0;
    for (int32_t word = 0; word < BOARD_SQUARES / 8; ++word) {
        uint64_t bytes;
        std::memcpy(&bytes, board + 8 * word, sizeof bytes);
        lanes = AddByteLanes(lanes, bytes);
    }
    lanes = AddByteLanes(lanes, lanes >> 32);
    lanes = AddByteLanes(lanes, lanes >> 16);
    lanes = AddByteLanes(lanes, lanes >> 8);
    return side * static_cast<int8_t>(static_cast<uint8_t>(lanes & 0xFF));
}

int32_t FinalScoreOf(const int8_t* board, Side side) {
    const int8_t opponent = static_cast<int8_t>(-side);
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (board[square] == opponent) return DiscBalanceOf(board, side);
    }
    return BOARD_SQUARES + CountEmptiesOf(board);
}

int32_t CountEmpties() {
    return CountEmptiesOf(TopBoard());
}
int32_t DiscBalance(Side side) {
    return DiscBalanceOf(TopBoard(), side);
}
int32_t FinalScore(Side side) {
    return FinalScoreOf(TopBoard(), side);
}

}  // namespace orvane
