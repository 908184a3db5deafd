#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/nboard/NboardCommand.h"
#include "cli/os/LineQueue.h"
#include "cli/session/HostSession.h"
#include "cli/session/Solver.h"

namespace orvane::cli {

// The engine side of the NBoard protocol. Commands come from `input` one per line; replies
// go to `output`, each line flushed. A command that arrives while the engine searches stops
// that search first, and the stopped search reports nothing, so after "pong N" nothing of an
// earlier request follows.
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
    void Handle(const NboardCommand& command);
    void Send(const std::string& line);
    void Status(const std::string& text);

    void SetGame(const GgfGame& game);
    void PlayMove(const RecordedMove& move);
    void Go();
    void Hint();
    void Analyze();

    // Plays a recorded move on `position` with the side to move, taking a pass that the
    // record leaves out when the side to move has none. An error message, or "" when played.
    std::string ApplyRecorded(Position& position, int32_t side, int32_t move);

    // One judgement at `level`, stopped when a new line arrives (then `interrupted_`).
    Judgement JudgeAt(const Position& position, int32_t level, bool reportPhases);

    std::string EvalText(const Judgement& judgement) const;

    HostSession& host_;
    LineQueue& input_;
    std::FILE* output_;
    Position position_;
    std::vector<Position> game_;  // the game's positions, from its start to position_
    int32_t depth_;
    int32_t level_;
    bool interrupted_ = false;
    bool quit_ = false;
};

}  // namespace orvane::cli
