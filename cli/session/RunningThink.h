#pragma once

#include <cstdint>

#include "cli/formats/Position.h"
#include "cli/os/Threads.h"
#include "cli/session/HostSession.h"
#include "cli/session/ThinkSnapshot.h"
#include "hostkit/ScorePhase.h"

namespace orvane::cli {

// How often a host polls a running think, in milliseconds.
inline constexpr uint32_t THINK_POLL_MS = 2;

// One think of the module, owned from its start to its end, and all a host does with it:
// poll it (the record as it stands, and settled: with the label and scale of the phase its
// result belongs to), stop it, or run it until it ends or a condition says stop. One
// think runs at a time in a session; the think is stopped when the object goes.
class RunningThink {
  public:
    // Starts a think at `level` for the position's side to move, which must have a legal
    // move.
    RunningThink(HostSession& session, const Position& position, int32_t level);
    ~RunningThink();
    RunningThink(const RunningThink&) = delete;
    RunningThink& operator=(const RunningThink&) = delete;

    // False when the module could not start it: then its result gives no move (bestMove -1)
    // and counts as stopped.
    bool started() const { return started_; }

    // What the think record shows now; after the think ended or was stopped, its result.
    const ThinkSnapshot& Poll();
    // The last poll with the label and scale of the result it holds.
    ThinkSnapshot Result() const;
    // TerminateOrvane: the think ends and the record keeps its last complete result, which
    // is returned settled.
    ThinkSnapshot Stop();

    // Polls about every THINK_POLL_MS until the think ends or `keepGoing(running, result)`
    // (the poll as it stands and settled) returns false, which stops it; its result.
    template <typename KeepGoing>
    ThinkSnapshot RunUntil(KeepGoing&& keepGoing) {
        if (!started_) return last_;
        while (true) {
            const ThinkSnapshot& running = Poll();
            if (running.done()) return Result();
            if (!keepGoing(running, Result())) return Stop();
            SleepMilliseconds(THINK_POLL_MS);
        }
    }

  private:
    ScoreScale ScaleWhileRunning(const ThinkSnapshot& snapshot) const;

    HostSession& session_;
    hostkit::ScorePhase phases_;
    bool started_ = false;
    bool running_ = false;
    uint32_t lastNodesRaw_ = 0;
    uint64_t nodeWraps_ = 0;
    ThinkSnapshot last_;
};

}  // namespace orvane::cli
