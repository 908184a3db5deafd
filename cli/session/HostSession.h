#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/formats/Parsed.h"
#include "cli/formats/Position.h"
#include "cli/formats/Square.h"
#include "cli/os/Threads.h"
#include "cli/session/ThinkSnapshot.h"
#include "hostkit/HostRecords.h"
#include "hostkit/ModuleExports.h"
#include "hostkit/ScorePhase.h"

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
    // when the module could not start its thread.
    bool StartThink(const Position& position, int32_t level);
    // What the think record shows now; after the think ended or was stopped, its result.
    ThinkSnapshot Poll();
    // TerminateOrvane: the think ends and the record keeps its last complete result.
    ThinkSnapshot Stop();
    bool thinking() const { return thinking_; }

  private:
    using Records = hostkit::HostRecords;
    HostSession(const ModuleExports& exports, Records* records, std::string path)
        : exports_(exports), records_(records), path_(std::move(path)) {}

    void LoadBoard(const BoardBytes& board);
    ScoreScale ScaleOf(const ThinkSnapshot& snapshot) const;

    ModuleExports exports_;
    Records* records_;
    std::string path_;

    // The running or last think.
    bool thinking_ = false;
    int32_t side_ = BLACK;
    uint32_t lastNodesRaw_ = 0;
    uint64_t nodeWraps_ = 0;
    hostkit::ScorePhase phases_{0, 0};
    ThinkSnapshot last_;
};

// Runs one think to its end, calling `onPoll` about every `pollMs` milliseconds; when
// `onPoll` returns false the think is stopped. Returns the final snapshot.
template <typename OnPoll>
ThinkSnapshot WatchThink(HostSession& session, OnPoll&& onPoll, uint32_t pollMs);

template <typename OnPoll>
ThinkSnapshot WatchThink(HostSession& session, OnPoll&& onPoll, uint32_t pollMs) {
    while (true) {
        ThinkSnapshot snapshot = session.Poll();
        if (snapshot.done()) return snapshot;
        if (!onPoll(snapshot)) return session.Stop();
        SleepMilliseconds(pollMs);
    }
}

}  // namespace orvane::cli
