/*
 * Puts engine scores and finished boards into words. A score is a bare number whose meaning
 * depends on its scale, which ScaleOfLabel reads from the status label, so the two have to travel
 * together through ScoreText, DiscDifference and ScoreFor. NO_SCORE is ruled out before the number
 * is interpreted. Finished boards need no scale: their text is built from the disc counts and
 * FinalScore for Black.
 */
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
    // Only the start of the label counts, and case matters; a label with none of these starts
    // gives None.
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
                // Whole division turns units into discs: 5000 reads "+5 discs (decided)".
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

std::optional<int32_t> DiscDifference(int32_t score, ScoreScale scale) {
    if (score == NO_SCORE) return std::nullopt;
    if (scale == ScoreScale::ExactDiscs) return score;
    // An undecided evaluation such as 12 has no disc value, so it falls through to nullopt.
    if (scale == ScoreScale::EvaluationUnits && IsDecidedMidgameScore(score)) {
        return score / MIDGAME_DISC_UNITS;
    }
    return std::nullopt;
}

std::string ScoreFor(int32_t score, ScoreScale scale, const std::string& whose) {
    if (score == NO_SCORE || scale == ScoreScale::None) return "no score";
    // A draw is nobody's.
    if (scale == ScoreScale::WinLossDraw && score == 0) return "draw";
    std::string text = Cat(ScoreText(score, scale), " for ", whose);
    // Scores without a disc value count as 0 and so never reach the wipe-out text. The size
    // ignores the sign, so 88 and -88 both give 64 + 24.
    const int32_t size = std::abs(DiscDifference(score, scale).value_or(0));
    if (size > WIPE_OUT_BASE) {
        text += Cat(": a wipe-out, 64 + ", EmptySquares(size - WIPE_OUT_BASE));
    }
    return text;
}

std::string FinishedGameText(const BoardBytes& board) {
    const int32_t black = CountDiscs(board, BLACK);
    const int32_t white = CountDiscs(board, WHITE);
    const int32_t empties = CountEmpties(board);
    // Measured for Black, so a positive score means Black won and a negative one White.
    const int32_t score = FinalScore(board, BLACK);
    const std::string onTheBoard = Cat(std::to_string(black), "-", std::to_string(white));
    if (score == 0) {
        if (empties == 0) return Cat("Draw, ", onTheBoard);
        return Cat("Draw, ", onTheBoard, " (", std::to_string(empties),
                   empties == 1 ? " empty square counts" : " empty squares count", " for nobody)");
    }
    // Players give the empty squares to the winner; the board's count and the engine's own
    // measure follow where they differ from that.
    const int32_t winner = score > 0 ? BLACK : WHITE;
    // 34 to 29 with 1 empty square reads "Black wins 35-29"; the larger count is the winner's, as
    // the score isn't 0 here.
    const std::string counted =
        Cat(SideName(winner), " wins ", std::to_string(std::max(black, white) + empties), "-",
            std::to_string(std::min(black, white)));
    if (empties == 0)
        return Cat(counted, ", +", std::to_string(std::abs(score)), " for ", SideName(winner));
    const std::string given =
        empties == 1 ? "the empty square" : Cat("the ", EmptySquares(empties));
    // For 40 to 0 this reads "64 + 24 empty squares = 88, a wipe-out"; for 34 to 29 it reads "+5
    // for Black".
    const std::string engine =
        black == 0 || white == 0
            ? Cat(std::to_string(WIPE_OUT_BASE), " + ", EmptySquares(empties), " = ",
                  std::to_string(std::abs(score)), ", a wipe-out")
            : Cat("+", std::to_string(std::abs(score)), " for ", SideName(winner));
    return Cat(counted, " (", onTheBoard, " on the board, ", given,
               " to the winner; the engine's measure: ", engine, ")");
}

}  // namespace orvane::cli
