#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/formats/Parsed.h"
#include "cli/formats/Position.h"
#include "cli/formats/Square.h"
#include "hostkit/HostRecords.h"
#include "hostkit/ModuleExports.h"
#include "hostkit/MoveList.h"

namespace orvane::cli {

using hostkit::ModuleExports;

// The host side of the module: the four records it shares with the engine, Initialize
// called once, and every board call and think going through the exports. The module keeps
// the records' addresses, so there is one session per process and it is never destroyed.
class HostSession {
  public:
    // Loads the module and initialises it on first use; later calls return the same session
    // (and fail for another path).
    static Parsed<HostSession*> Open(const std::string& modulePath);

    // Rules, on a position of the caller's. They use the host board, so no think may run.
    int32_t Flips(const Position& position, int32_t square);
    std::vector<int32_t> LegalMoves(const Position& position);
    bool HasLegalMove(const Position& position, int32_t side);
    // Plays a square or PASS for the side to move and hands the move to the other side;
    // false (and the position unchanged) when the move is illegal, including a pass while a
    // move is possible and a pass once the game is over (neither side can move).
    bool Play(Position& position, int32_t move);
    // Plays a move of a list (a move list, a game record, an NBoard move), which leaves out
    // the passes forced on a side with no move; `side` is whose move the list says it is, 0
    // where it does not say. See hostkit::PlayListedMove; at a fault `position` is unchanged.
    hostkit::ListedMoveOutcome PlayListed(Position& position, int32_t move, int32_t side = 0);
    // Neither side can move.
    bool GameOver(const Position& position);

    // The host board, for calls that step through it themselves (perft).
    int8_t* HostBoard();
    const ModuleExports& exports() const { return exports_; }
    uint32_t Now() const;

    // Starts a think for the position's side to move, which must have a legal move. False
    // when the module could not start its thread. RunningThink starts, polls and stops the
    // thinks; nothing else.
    bool StartThink(const Position& position, int32_t level);
    // TerminateOrvane: any think ends and the record keeps its last complete result.
    void StopThink();
    const ORVANE_THINK_RECORD& ThinkRecord() const { return records_->think; }
    char* StatusText() { return records_->statusText; }

  private:
    using Records = hostkit::HostRecords;
    HostSession(const ModuleExports& exports, Records* records, std::string path)
        : exports_(exports), records_(records), path_(std::move(path)) {}

    void LoadBoard(const BoardBytes& board);

    ModuleExports exports_;
    Records* records_;
    std::string path_;
};

// Why a move of a list was refused, worded alike wherever a list is read; `named` is how the
// message names the move ("move 2 (f5)", "A1") and `toMove` the side to move before it:
// "move 2 (f5) is not a legal move for White", "move 2 (pa) is a pass, but White has a legal
// move", "A1 comes after the end of the game", "move 1 (c7) is White's, but Black is to move".
std::string RefusedMoveText(const std::string& named, const hostkit::ListedMoveOutcome& refused,
                            int32_t toMove);

}  // namespace orvane::cli
