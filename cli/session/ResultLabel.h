#pragma once

#include "cli/session/ThinkSnapshot.h"
#include "hostkit/ScorePhase.h"

namespace orvane::cli {

// What the host kit's phase tracker needs of a snapshot.
hostkit::ThinkReport ReportOf(const ThinkSnapshot& snapshot);

// `last` (a think's final snapshot, or one poll of it) with the label and scale of the
// result it holds, by the phases `phases` has seen (see hostkit::ScorePhase).
ThinkSnapshot SettledResult(const hostkit::ScorePhase& phases, ThinkSnapshot last);

}  // namespace orvane::cli
