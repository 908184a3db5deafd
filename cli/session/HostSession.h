#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/formats/Parsed.h"
#include "cli/formats/Position.h"
#include "cli/formats/Square.h"
#include "hostkit/HostRecords.h"
#include "hostkit/ModuleExports.h"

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

}  // namespace orvane::cli
