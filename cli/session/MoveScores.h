#pragma once

#include <cstdint>
#include <vector>

#include "cli/formats/Position.h"
#include "cli/session/HostSession.h"
#include "cli/session/Solver.h"

namespace orvane::cli {

// The module reports one best move per think, so the host builds what a person asks beyond
// that from several thinks.

// Every legal move of `position` scored for its side to move, best first: one think per
// move, on the position after it, a ply shallower than `level` (at least one ply; a depth
// that reaches the end solves, as LevelThatSearches says). Empty when a poll stopped a think.
struct ScoredMove {
    int32_t move;
    Judgement judged;  // for the side to move at `position`
};
std::vector<ScoredMove> ScoreEveryMove(HostSession& session, const Position& position,
                                       int32_t level, const PollCallback& onPoll);

// The expected line after a move: from `after` (the position the move leads to), up to
// `plies` moves, each the best move of a think on the position reached, one ply shallower
// than the one before (starting a ply below `level`) and at most EXPECTED_LINE_DEPTH plies
// deep, so that the line costs a fraction of the move's own think (at level 1018, four
// thinks of 8 to 5 plies: some milliseconds). The level's endgame threshold is kept, so the
// line is solved where the move was; a solve that the line reaches first (a threshold a ply
// or two below the move's empty squares, or a move cut short by its time) would run for as
// long as that solve takes, so the line stops, shorter, once it has run EXPECTED_LINE_MS.
// It stops at the end of the game or when a poll stops a think.
inline constexpr int32_t EXPECTED_LINE_PLIES = 4;
inline constexpr int32_t EXPECTED_LINE_DEPTH = 8;
inline constexpr uint32_t EXPECTED_LINE_MS = 1000;
std::vector<int32_t> ExpectedLine(HostSession& session, const Position& after, int32_t level,
                                  int32_t plies, const PollCallback& onPoll);

}  // namespace orvane::cli
