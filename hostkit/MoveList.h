#pragma once

#include <array>
#include <cstdint>

#include "hostkit/HostRecords.h"

namespace orvane::hostkit {

// A move list names a pass (-1) or a square 0..63 (a1 is 0, h8 63).
inline constexpr int32_t PASS_MOVE = -1;

struct BoardAndSide {
    std::array<int8_t, BOARD_SQUARES> board{};
    int32_t side = 1;  // the side to move, +1 Black or -1 White
};

// Why a move of a list could not be played.
enum class MoveFault {
    None,
    AfterGameEnd,       // neither side can move any more
    PassWithLegalMove,  // a pass while the side to move has a move
    Illegal,            // a square the side to move cannot play
    WrongSide,          // a move the list gives to the side not to move, which can move
};

// How one move of a list went.
struct ListedMoveOutcome {
    MoveFault fault = MoveFault::None;
    int32_t mover = 0;         // the side the move was played, or refused, for
    bool passImplied = false;  // a pass the list left out was played before it
};

// Whether `side` has a move on `board`, through UITest on the host board.
bool HasLegalMove(const ModuleExports& module, HostRecords& records,
                  const std::array<int8_t, BOARD_SQUARES>& board, int32_t side);

// Plays `move` (a square or PASS_MOVE) for the side to move through UIReverse on the host
// board and hands the turn over; false, and `at` unchanged, when it is not legal: a pass
// is legal only for a side with no move while the other side has one.
bool PlayMove(const ModuleExports& module, HostRecords& records, BoardAndSide& at, int32_t move);

// Plays one move of a list (a move list, a game record, a protocol's move) on `at`. Lists
// leave out a pass forced on a side with no move: where the side to move has none but the
// game goes on, a square is taken as the other side's move after that pass. `side`, where
// the list says whose move it is (+1 or -1; 0 where it does not), must then be that side.
// At a fault `at` is unchanged, the pass not played either.
ListedMoveOutcome PlayListedMove(const ModuleExports& module, HostRecords& records,
                                 BoardAndSide& at, int32_t move, int32_t side = 0);

}  // namespace orvane::hostkit
