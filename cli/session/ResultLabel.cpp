/*
 * Matches a snapshot's label and scale to the phase that produced its result, which may be an
 * earlier phase than the one running.
 */
#include "cli/session/ResultLabel.h"

namespace orvane::cli {

hostkit::ThinkReport ReportOf(const ThinkSnapshot& snapshot) {
    return {snapshot.label, snapshot.progress, snapshot.bestMove, snapshot.bestScore,
            snapshot.reportTime};
}

ThinkSnapshot SettledResult(const hostkit::ScorePhase& phases, ThinkSnapshot last) {
    const std::string label = phases.PhaseOfResult(ReportOf(last), last.done());
    if (label == last.label) return last;
    last.label = label;
    // Without a score there is no scale, whatever the label says.
    last.scale = last.bestScore == NO_SCORE ? ScoreScale::None : ScaleOfLabel(last.label);
    return last;
}

}  // namespace orvane::cli
