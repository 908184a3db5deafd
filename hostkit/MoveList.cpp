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
    at.board = records.board;
    at.side = -at.side;
    return true;
}

MoveListOutcome PlayMoveList(const ModuleExports& module, HostRecords& records,
                             const BoardAndSide& start, const std::vector<int32_t>& moves) {
    MoveListOutcome outcome;
    outcome.at = start;
    BoardAndSide& at = outcome.at;
    for (size_t i = 0; i < moves.size(); ++i) {
        const bool canMove = HasLegalMove(module, records, at.board, at.side);
        const bool otherCanMove = HasLegalMove(module, records, at.board, -at.side);
        if (moves[i] != PASS_MOVE && !canMove && otherCanMove) {
            at.side = -at.side;
            ++outcome.impliedPasses;
        }
        if (PlayMove(module, records, at, moves[i])) continue;
        outcome.faultIndex = i;
        outcome.fault = !canMove && !otherCanMove ? MoveFault::AfterGameEnd
                        : moves[i] == PASS_MOVE   ? MoveFault::PassWithLegalMove
                                                  : MoveFault::Illegal;
        return outcome;
    }
    return outcome;
}

}  // namespace orvane::hostkit
