/*
 * Tells from label text and successive polls which phase a result came from. ScorePhase keeps the
 * report that stood in the record when a label first showed and compares later reports with it.
 * See must be given each poll before PhaseOfResult is asked about it, because a label See has not
 * taken in counts as not yet reported.
 */
#include "hostkit/ScorePhase.h"

#include <charconv>

namespace orvane::hostkit {
namespace {

// The number after `prefix` in `label`, or 0 when the label is not of that form.
int32_t NumberAfter(std::string_view label, std::string_view prefix) {
    if (!label.starts_with(prefix)) return 0;
    int32_t number = 0;
    const char* end = label.data() + label.size();
    // The digits must run to the end of the label: "STD PS-5x", or a number too large for int32_t,
    // gives 0 like a foreign label.
    const auto [stop, error] = std::from_chars(label.data() + prefix.size(), end, number);
    return error == std::errc() && stop == end ? number : 0;
}

}  // namespace

std::string PhaseBefore(std::string_view label, int32_t level, int32_t empties) {
    int32_t iteration = NumberAfter(label, "STD PS-");
    if (iteration == 0) iteration = NumberAfter(label, "STD LV-");
    if (iteration > 1) return "STD PS-" + std::to_string(iteration - 1);
    if (iteration == 1) return "";
    if (label.starts_with("WLD") || label.starts_with("EXT")) {
        // The endgame follows the whole midgame phase, when that ran.
        const int32_t depth = OrvaneLevelDepth(level);
        // At a depth of 10, 16 empties give "STD PS-10", while 8 empties leave no midgame phase
        // before the solve.
        if (depth >= 1 && empties > depth) return "STD PS-" + std::to_string(depth);
    }
    return "";
}

int32_t ResultReach(std::string_view label) {
    if (label.starts_with("EXT")) return EXACT_REACH;
    if (label.starts_with("WLD")) return WIN_LOSS_DRAW_REACH;
    const int32_t iteration = NumberAfter(label, "STD PS-");
    return iteration != 0 ? iteration : NumberAfter(label, "STD LV-");
}

void ScorePhase::See(const ThinkReport& report) {
    if (report.progress == 0 || report.label == phase_) return;
    phase_ = report.label;
    moveAtStart_ = report.bestMove;
    scoreAtStart_ = report.bestScore;
    reportTimeAtStart_ = report.reportTime;
}

bool ScorePhase::ReportedInPhase(const ThinkReport& report) const {
    // The time is compared too, since a phase may end with the same move and score as the one
    // before.
    return report.label == phase_ &&
           (report.bestMove != moveAtStart_ || report.bestScore != scoreAtStart_ ||
            report.reportTime != reportTimeAtStart_);
}

std::string ScorePhase::PhaseOfResult(const ThinkReport& report, bool ended) const {
    // Before any label there is only the first report.
    if (ended || report.label.empty() || ReportedInPhase(report)) return report.label;
    return PhaseBefore(report.label, level_, empties_);
}

}  // namespace orvane::hostkit
