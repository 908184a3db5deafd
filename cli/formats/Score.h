#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/formats/Position.h"
#include "host/orvane3.h"

namespace orvane::cli {

// The think record's bestScore means what the phase that wrote it measures; the status
// label names that phase.
enum class ScoreScale {
    None,             // no score yet, or the only legal move ("NoBranch")
    EvaluationUnits,  // "STD ...": the midgame evaluation; 1000 per disc once the game is decided
    WinLossDraw,      // "WLD ...": >= +1 a win, 0 a draw, <= -1 a loss
    ExactDiscs,       // "EXT ...": the final disc difference under best play
};

// bestScore before any search result: the interface's mark for it.
inline constexpr int32_t NO_SCORE = NO_MOVES;
inline constexpr int32_t MIDGAME_DISC_UNITS = 1000;

ScoreScale ScaleOfLabel(std::string_view label);

// "evaluation units", "win/loss/draw", "exact discs" or "none".
std::string ScaleName(ScoreScale scale);

// A score for people: "+12 units", "+5 discs (decided)", "win", "draw", "-4 discs", "-".
std::string ScoreText(int32_t score, ScoreScale scale);

// Whether a midgame score is the exact value of a finished game (1000 per disc).
bool IsDecidedMidgameScore(int32_t score);

// The same with whose view it is from (`whose`: "White", "Black, the side to move"; a think
// scores the position for its side to move), and a wipe-out told as such: "+2 discs for
// White", "win for Black", "draw", "no score", "+88 discs for Black: a wipe-out, 64 + 24
// empty squares".
std::string ScoreFor(int32_t score, ScoreScale scale, const std::string& whose);

// The disc difference a score stands for: an exact solve's, or a game decided inside the
// midgame search (1000 units per disc). None for a win/loss/draw sign, which knows no
// margin, or for evaluation units, which are not discs.
std::optional<int32_t> DiscDifference(int32_t score, ScoreScale scale);

// A finished game as people say it, empty squares counting for nobody: "Black wins 34-29,
// +5 for Black (1 empty square counts for nobody)", "Draw, 32-32", and a wipe-out with its
// arithmetic: "Black wins 40-0, a wipe-out: 64 + 24 empty squares = 88".
std::string FinishedGameText(const BoardBytes& board);

}  // namespace orvane::cli
