#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/nboard/NboardClock.h"
#include "cli/nboard/NboardLine.h"
#include "cli/os/LineQueue.h"
#include "cli/session/HostSession.h"
#include "cli/session/Solver.h"

namespace orvane::cli {

// The engine side of the NBoard protocol. Commands come from `input` one per line; replies
// go to `output`, each line flushed.
//
// While the engine searches it goes on reading: a blank line is skipped, a bad or unknown
// line gets a status line, and the search goes on. A command to obey stops the search,
// which then reports nothing, so after "pong N" nothing of an earlier request follows. The
// end of input stops a search too: a "go" then answers with the deepest result it has.
//
// Evaluations are for the side to move (in "===", for the side that moves): the disc
// difference where the engine knows it exactly, the sign (+1, 0, -1) of a win/loss/draw
// solve, and in the midgame the engine's evaluation units divided by 10 (one decimal).
class NboardSession {
  public:
    NboardSession(HostSession& host, LineQueue& input, std::FILE* output);

    // Runs until "quit" or the end of input.
    void Run();

  private:
    using Clock = std::chrono::steady_clock;

    // The command a line holds; nullopt for a blank line, and for one that is answered with
    // a status line instead.
    std::optional<NboardCommand> Read(const InputLine& line);
    void Handle(const NboardCommand& command);
    void Send(const std::string& line);
    void Status(const std::string& text);

    void SetGame(const GgfGame& game);
    void PlayMove(const RecordedMove& move);
    void Go();
    void Hint(int32_t count);
    // "hint N" for several moves: every move scored by a think on the position after it.
    void HintMoves(int32_t count);
    void Analyze();

    // Plays a recorded move on `position` for `side` (0: whoever is to move), with a pass
    // the record leaves out (HostSession::PlayListed); `mover` is the side it was for. An
    // error message, or "" when played.
    std::string ApplyRecorded(Position& position, int32_t side, int32_t move, int32_t& mover);
    // Counts a move's recorded time against its side's clock.
    void ChargeClock(int32_t side, const RecordedMove& move);

    // At a poll of a running search: reads what arrived. False when the search must stop
    // (a command to obey, kept in pending_; the end of input; the move's deadline).
    bool KeepSearching();
    // One judgement, the level chosen per position and brought to one that searches it; it
    // stops when KeepSearching says so (then `stopped`).
    Judgement JudgeAt(const Position& position, const LevelChoice& levelOf, bool reportPhases);

    std::string EvalText(const Judgement& judgement) const;
    // The evaluation as the protocol's number: "0" where there is none.
    std::string EvalNumber(const Judgement& judgement) const;

    HostSession& host_;
    LineQueue& input_;
    std::FILE* output_;
    Position position_;
    std::vector<Position> game_;  // the game's positions, from its start to position_
    int32_t depth_;
    int32_t level_;
    std::optional<NboardCommand> pending_;  // read during a search, obeyed next
    std::optional<Clock::time_point> deadline_;
    // The game's clock, when it has one, and what each side (Black first) has used of it.
    std::optional<GameClock> clock_;
    double usedSeconds_[2] = {0.0, 0.0};
    int32_t movesMade_[2] = {0, 0};
    bool quit_ = false;
};

}  // namespace orvane::cli
