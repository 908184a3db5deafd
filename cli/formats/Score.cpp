#include "cli/formats/Score.h"

#include <algorithm>
#include <cstdlib>

#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

// A finished game in which one side took every disc scores 64 plus the empty squares.
constexpr int32_t WIPE_OUT_BASE = 64;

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

std::string ScoreFor(int32_t score, ScoreScale scale, const std::string& whose) {
    if (score == NO_SCORE || scale == ScoreScale::None) return "none";
    std::string text = Cat(ScoreText(score, scale), " for ", whose);
    int32_t discs = scale == ScoreScale::ExactDiscs ? score : 0;
    if (scale == ScoreScale::EvaluationUnits && IsDecidedMidgameScore(score)) {
        discs = score / MIDGAME_DISC_UNITS;
    }
    const int32_t size = std::abs(discs);
    if (size > WIPE_OUT_BASE) {
        text += Cat(": a wipe-out, 64 + ", EmptySquares(size - WIPE_OUT_BASE));
    }
    return text;
}

std::string FinishedGameText(const BoardBytes& board) {
    const int32_t black = CountDiscs(board, BLACK);
    const int32_t white = CountDiscs(board, WHITE);
    const int32_t score = FinalScore(board, BLACK);
    const std::string counts =
        Cat(std::to_string(std::max(black, white)), "-", std::to_string(std::min(black, white)));
    if (score == 0) return Cat("a draw, ", counts);
    std::string text = Cat(score > 0 ? "Black" : "White", " wins ", counts);
    if (black == 0 || white == 0) {
        text += Cat(", a wipe-out: 64 + ", EmptySquares(CountEmpties(board)), " = ",
                    std::to_string(std::abs(score)));
    }
    return text;
}

}  // namespace orvane::cli
