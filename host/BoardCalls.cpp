#include <cstring>

#include "board/ApplyMove.h"
#include "board/Board.h"
#include "host/KeptRecords.h"
#include "host/orvane3.h"
#include "platform/Platform.h"

namespace orvane::host {
namespace {

// The board Initialize kept, or null before it.
int8_t* Board() {
    return HostBoard.load(std::memory_order_acquire);
}

// Only an empty square of the board, played by one of the two sides, can be a move. A
// square or side from the host that is neither would index outside the board or plant
// a foreign byte on it, so such a call is an illegal move and touches nothing. Without
// a board from Initialize there is no square at all.
bool IsOpenSquare(const int8_t* board, int32_t square, int32_t side) {
    return board != nullptr && square >= 0 && square < BOARD_SQUARES && (side == 1 || side == -1) &&
           board[square] == 0;
}

}  // namespace
}  // namespace orvane::host

extern "C" int32_t ORVANE_CALL UIReverse(int32_t square, int32_t side) {
    using namespace orvane;
    int8_t* const board = host::Board();
    if (!host::IsOpenSquare(board, square, side)) return 0;
    return ApplyMove(side, board, square);
}

// On a private copy, so that the host board stays byte for byte as it was, even while
// a think reads it.
extern "C" int32_t ORVANE_CALL UITest(int32_t square, int32_t side) {
    using namespace orvane;
    const int8_t* const board = host::Board();
    if (!host::IsOpenSquare(board, square, side)) return 0;
    int8_t copy[BOARD_SQUARES];
    std::memcpy(copy, board, sizeof copy);
    return ApplyMove(side, copy, square);
}

// 0 when there is no board to reset (before Initialize), rather than a success that did
// nothing.
extern "C" int32_t ORVANE_CALL UIRestart() {
    int8_t* const board = orvane::host::Board();
    if (board == nullptr) return 0;
    orvane::SetInitialPosition(board);
    return 1;
}

extern "C" int32_t ORVANE_CALL GetTimer() {
    return static_cast<int32_t>(orvane::platform::MillisecondClock());
}
