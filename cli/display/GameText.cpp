/*
 * Words a score for one side; a draw under win-loss-draw scoring names no side, since it is the
 * same for both.
 */
#include "cli/display/GameText.h"

#include "cli/formats/Text.h"

namespace orvane::cli {

std::string ScoreForSide(int32_t score, ScoreScale scale, int32_t side) {
    if (score == NO_SCORE || scale == ScoreScale::None) return "no score";
    const std::string whose = " for " + SideName(side);
    if (scale == ScoreScale::WinLossDraw) {
        if (score == 0) return "draw";
        return (score > 0 ? "win" : "loss") + whose;
    }
    return ScoreText(score, scale) + whose;
}

}  // namespace orvane::cli
