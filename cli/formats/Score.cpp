#include "cli/formats/Score.h"

#include <cstdlib>

#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

std::string Signed(int32_t value) {
    return Cat(value > 0 ? "+" : "", std::to_string(value));
}

}  // namespace

ScoreScale ScaleOfLabel(std::string_view label) {
    if (label.starts_with("STD")) return ScoreScale::EvaluationUnits;
    if (label.starts_with("WLD")) return ScoreScale::WinLossDraw;
    if (label.starts_with("EXT")) return ScoreScale::ExactDiscs;
    return ScoreScale::None;
}

std::string ScaleName(ScoreScale scale) {
    switch (scale) {
        case ScoreScale::EvaluationUnits:
            return "evaluation units";
        case ScoreScale::WinLossDraw:
            return "win/loss/draw";
        case ScoreScale::ExactDiscs:
            return "exact discs";
        case ScoreScale::None:
            break;
    }
    return "none";
}

bool IsDecidedMidgameScore(int32_t score) {
    // Evaluate stays within -244..244; a finished game scores 1000 per disc (0 for a draw
    // is indistinguishable from an even evaluation and is shown as such).
    return score != NO_SCORE && std::abs(score) >= MIDGAME_DISC_UNITS;
}

std::string ScoreText(int32_t score, ScoreScale scale) {
    if (score == NO_SCORE || scale == ScoreScale::None) return "-";
    switch (scale) {
        case ScoreScale::EvaluationUnits:
            if (IsDecidedMidgameScore(score)) {
                return Signed(score / MIDGAME_DISC_UNITS) + " discs (decided)";
            }
            return Signed(score) + " units";
        case ScoreScale::WinLossDraw:
            return score > 0 ? "win" : score < 0 ? "loss" : "draw";
        case ScoreScale::ExactDiscs:
            return Signed(score) + " discs";
        case ScoreScale::None:
            break;
    }
    return "-";
}

}  // namespace orvane::cli
