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

std::string ResultText(const BoardBytes& board) {
    const int32_t black = CountDiscs(board, BLACK);
    const int32_t white = CountDiscs(board, WHITE);
    const int32_t empties = CountEmpties(board);
    const int32_t score = FinalScore(board, BLACK);
    const std::string nobody =
        empties == 0
            ? ""
            : Cat(" (", std::to_string(empties),
                  empties == 1 ? " empty square counts" : " empty squares count", " for nobody)");
    if (score == 0) return Cat("Draw ", std::to_string(black), "-", std::to_string(white), nobody);
    const int32_t winner = score > 0 ? BLACK : WHITE;
    const int32_t margin = score > 0 ? score : -score;
    const std::string counts = score > 0 ? Cat(std::to_string(black), "-", std::to_string(white))
                                         : Cat(std::to_string(white), "-", std::to_string(black));
    std::string text = Cat(SideName(winner), " wins ", counts);
    if (black == 0 || white == 0) {
        return Cat(text, ", a wipe-out: 64 + ", std::to_string(empties),
                   empties == 1 ? " empty square = " : " empty squares = ", std::to_string(margin));
    }
    return Cat(text, ", +", std::to_string(margin), " for ", SideName(winner), nobody);
}

}  // namespace orvane::cli
