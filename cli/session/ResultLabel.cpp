#include "cli/session/ResultLabel.h"

#include <charconv>

#include "cli/formats/Text.h"
#include "host/orvane3.h"

namespace orvane::cli {
namespace {

// The number after `prefix` in `label`, or 0 when the label is not of that form.
int32_t NumberAfter(std::string_view label, std::string_view prefix) {
    if (!label.starts_with(prefix)) return 0;
    int32_t number = 0;
    const char* end = label.data() + label.size();
    const auto [stop, error] = std::from_chars(label.data() + prefix.size(), end, number);
    return error == std::errc() && stop == end ? number : 0;
}

}  // namespace

std::string PhaseBefore(std::string_view label, int32_t level, int32_t empties) {
    int32_t iteration = NumberAfter(label, "STD PS-");
    if (iteration == 0) iteration = NumberAfter(label, "STD LV-");
    if (iteration > 1) return Cat("STD PS-", std::to_string(iteration - 1));
    if (iteration == 1) return "";
    if (label.starts_with("WLD") || label.starts_with("EXT")) {
        // The endgame follows the whole midgame phase, when that ran.
        const int32_t depth = OrvaneLevelDepth(level);
        if (depth >= 1 && empties > depth) return Cat("STD PS-", std::to_string(depth));
    }
    return "";
}

int32_t ResultReach(std::string_view label) {
    if (label.starts_with("EXT")) return EXACT_REACH;
    if (label.starts_with("WLD")) return WIN_LOSS_DRAW_REACH;
    const int32_t iteration = NumberAfter(label, "STD PS-");
    return iteration != 0 ? iteration : NumberAfter(label, "STD LV-");
}

void ResultLabel::See(const ThinkSnapshot& snapshot) {
    if (snapshot.progress == 0 || snapshot.label == phase_) return;
    phase_ = snapshot.label;
    moveAtStart_ = snapshot.bestMove;
    scoreAtStart_ = snapshot.bestScore;
    reportTimeAtStart_ = snapshot.reportTime;
}

ThinkSnapshot ResultLabel::Settle(ThinkSnapshot last) const {
    // A think that ran to its end reported its last phase; before any label there is only
    // the first report.
    if (last.done() || last.label.empty()) return last;
    const bool reportedSinceStart =
        last.label == phase_ && (last.bestMove != moveAtStart_ || last.bestScore != scoreAtStart_ ||
                                 last.reportTime != reportTimeAtStart_);
    if (reportedSinceStart) return last;
    last.label = PhaseBefore(last.label, level_, empties_);
    last.scale = last.bestScore == NO_SCORE ? ScoreScale::None : ScaleOfLabel(last.label);
    return last;
}

}  // namespace orvane::cli
