#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/formats/Position.h"
#include "cli/session/Solver.h"

namespace orvane::cli {

// The lines `orvane solve` prints: by default they fit an 80-column terminal (the line
// number and the empty squares name the position); `wide` gives the position's 64 squares
// too, in lines of 156 columns.
struct SolveRow {
    int32_t lineNumber = 0;
    Position position;
    std::optional<int32_t> expected;
    bool winLossDraw = false;
    std::optional<int32_t> found;  // the value, once solved
    std::optional<int32_t> move;   // a square, PASS or GAME_OVER_MOVE; the best so far when
                                   // out of time
    uint64_t nodes = 0;
    uint32_t elapsedMs = 0;
    std::string result;  // "ok", "DIFFERS", "OUT OF TIME", ...
};

std::string SolveTableTitle(bool winLossDraw, bool wide);
std::string SolveTableHeader(bool wide);
std::string SolveTableRow(const SolveRow& row, bool wide);
// A note under a row, indented; wrapped to 80 columns unless `wide`.
std::string SolveTableNote(const std::string& note, bool wide);

// "ok, by the file's count" shortened to fit the narrow table.
std::string AgreesByFileRuleResult(bool wide);

// The best move a solve out of time had found, if it had one with a score.
std::optional<int32_t> BestMoveSoFar(const Judgement& outcome);

// What a position out of time had found: the phase it reached and its best move so far with
// what is known of it (the midgame's score, or a bound from the solve), or that it found
// nothing yet.
std::string OutOfTimeNote(const Judgement& outcome, int32_t side);

}  // namespace orvane::cli
