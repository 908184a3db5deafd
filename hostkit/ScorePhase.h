#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/orvane3.h"

namespace orvane::hostkit {

// The label of the phase that runs before `label` in a think at `level` on a position with
// `empties` empty squares: "STD PS-4" before "STD PS-5" or "STD LV-5", the last midgame
// iteration before an endgame label, and "" before the first phase (whose predecessor is the
// think's first report: a move without a score).
std::string PhaseBefore(std::string_view label, int32_t level, int32_t empties);

// How far the result of a phase reaches, to keep the deepest of several thinks: a midgame
// iteration by its depth, below any win/loss/draw solve, below any exact solve; 0 for none.
inline constexpr int32_t WIN_LOSS_DRAW_REACH = 1000;
inline constexpr int32_t EXACT_REACH = 2000;
int32_t ResultReach(std::string_view label);

// What one poll of a think read: the phase label and the report in the think record.
struct ThinkReport {
    std::string label;
    int32_t progress = 0;
    int32_t bestMove = -1;
    int32_t bestScore = NO_MOVES;
    uint32_t reportTime = 0;  // the record's updateTime
};

// Which phase the result in the think record belongs to. The module writes a phase's label
// when the phase begins and its report when the phase ends, so a think polled (or stopped)
// half-way through a phase shows that phase's label beside the previous phase's report.
// Fed every poll of one think, it tells the two apart.
class ScorePhase {
  public:
    ScorePhase(int32_t level, int32_t empties) : level_(level), empties_(empties) {}

    void See(const ThinkReport& report);
    // Whether the record has reported since the report's label first showed.
    bool ReportedInPhase(const ThinkReport& report) const;
    // The label of the phase whose result `report` holds: its own once the phase reported
    // or the think has ended (it reports its last phase), else the phase before.
    std::string PhaseOfResult(const ThinkReport& report, bool ended) const;

  private:
    int32_t level_;
    int32_t empties_;
    // The phase label last seen, and the report in the record when it first showed.
    std::string phase_;
    int32_t moveAtStart_ = -1;
    int32_t scoreAtStart_ = NO_MOVES;
    uint32_t reportTimeAtStart_ = 0;
};

}  // namespace orvane::hostkit
