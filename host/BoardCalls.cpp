#include <cstring>

#include "board/ApplyMove.h"
#include "board/Board.h"
#include "host/HostRecords.h"
#include "host/orvane3.h"
#include "platform/Platform.h"

namespace orvane::host {
namespace {

// Only an empty square of the board, played by one of the two sides, can be a move. A
// square or side from the host that is neither would index outside the board or plant
// a foreign byte on it, so such a call is an illegal move and touches nothing. Before
// Initialize has given the module a board there is no square at all.
bool IsOpenSquare(int32_t square, int32_t side) {
    return HostBoard != nullptr && square >= 0 && square < BOARD_SQUARES &&
           (side == 1 || side == -1) && HostBoard[square] == 0;
}

}  // namespace
}  // namespace orvane::host

extern "C" int32_t ORVANE_CALL UIReverse(int32_t square, int32_t side) {
    using namespace orvane;
    if (!host::IsOpenSquare(square, side)) return 0;
    return ApplyMove(side, host::HostBoard, square);
}

// On a private copy, so that the host board stays byte for byte as it was, even while
// a think reads it.
extern "C" int32_t ORVANE_CALL UITest(int32_t square, int32_t side) {
    using namespace orvane;
    if (!host::IsOpenSquare(square, side)) return 0;
    int8_t copy[BOARD_SQUARES];
    std::memcpy(copy, host::HostBoard, sizeof copy);
    return ApplyMove(side, copy, square);
}

// 0 when there is no board to reset (before Initialize), rather than a success that did
// nothing.
extern "C" int32_t ORVANE_CALL UIRestart() {
    if (orvane::host::HostBoard == nullptr) return 0;
    orvane::SetInitialPosition(orvane::host::HostBoard);
    return 1;
}

extern "C" int32_t ORVANE_CALL GetTimer() {
    return static_cast<int32_t>(orvane::platform::MillisecondClock());
}
