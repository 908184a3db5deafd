/*
 * Decides what is legal by asking the module and adds only the rule for passes. UITest and
 * UIReverse take just a square and a side, so the position is first copied into records.board,
 * which must be the board given to Initialize. That board is scratch space, overwritten even when
 * a move is refused, while the caller's position changes only on success.
 */
#include "hostkit/MoveList.h"

#include <cstring>

namespace orvane::hostkit {

bool HasLegalMove(const ModuleExports& module, HostRecords& records,
                  const std::array<int8_t, BOARD_SQUARES>& board, int32_t side) {
    records.board = board;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        if (module.UITest(square, side) > 0) return true;
    }
    return false;
}

bool PlayMove(const ModuleExports& module, HostRecords& records, BoardAndSide& at, int32_t move) {
    if (move == PASS_MOVE) {
        // A pass is forced on a side with no move, and there is none once the game is over.
        if (HasLegalMove(module, records, at.board, at.side) ||
            !HasLegalMove(module, records, at.board, -at.side)) {
            return false;
        }
        at.side = -at.side;
        return true;
    }
    if (move < 0 || move >= BOARD_SQUARES) return false;
    records.board = at.board;
    if (module.UIReverse(move, at.side) <= 0) return false;
    // UIReverse has put the move on the host board, so the new position is taken back from there.
    at.board = records.board;
    at.side = -at.side;
    return true;
}

ListedMoveOutcome PlayListedMove(const ModuleExports& module, HostRecords& records,
                                 BoardAndSide& at, int32_t move, int32_t side) {
    ListedMoveOutcome outcome;
    outcome.mover = at.side;
    const bool canMove = HasLegalMove(module, records, at.board, at.side);
    if (!canMove && !HasLegalMove(module, records, at.board, -at.side)) {
        outcome.fault = MoveFault::AfterGameEnd;
        return outcome;
    }
    // With Black (1) to move but stuck, a square with side 0 becomes White's move after a pass;
    // with side 1 it stays Black's and ends as Illegal.
    if (move != PASS_MOVE && !canMove && side != at.side) {
        outcome.mover = -at.side;
        outcome.passImplied = true;
    }
    if (side != 0 && side != outcome.mover) {
        outcome.mover = side;
        outcome.passImplied = false;
        outcome.fault = MoveFault::WrongSide;
        return outcome;
    }
    BoardAndSide after{at.board, outcome.mover};
    if (!PlayMove(module, records, after, move)) {
        outcome.passImplied = false;
        outcome.fault = move == PASS_MOVE ? MoveFault::PassWithLegalMove : MoveFault::Illegal;
        return outcome;
    }
    at = after;
    return outcome;
}

}  // namespace orvane::hostkit
