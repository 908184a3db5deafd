/*
 * Follows one think from start to end by copying the module's shared record into snapshots. The
 * constructor starts it, Poll takes each snapshot and feeds the phase tracker, and Result settles
 * the latest one from what the tracker has seen. Once the think has ended or been stopped,
 * `running_` is false and the record is not read again, so the result stays put.
 */
#include "cli/session/RunningThink.h"

#include <atomic>

#include "cli/session/ResultLabel.h"
#include "hostkit/StatusLabel.h"

namespace orvane::cli {
namespace {

// The think may write the record while the host reads it, so each field is read atomically.
int32_t Load(const int32_t& field, std::memory_order order = std::memory_order_relaxed) {
    return std::atomic_ref<const int32_t>(field).load(order);
}

}  // namespace

RunningThink::RunningThink(HostSession& session, const Position& position, int32_t level)
    : session_(session), phases_(level, CountEmpties(position.board)) {
    last_.side = position.side;
    started_ = session.StartThink(position, level);
    running_ = started_;
    // Poll and Stop then leave the record alone and give back this empty result.
    if (!started_) last_.stopped = true;
}

RunningThink::~RunningThink() {
    if (running_) Stop();
}

// Guards against reading a midgame score as discs when the label has already moved on to the
// endgame.
ScoreScale RunningThink::ScaleWhileRunning(const ThinkSnapshot& snapshot) const {
    if (snapshot.bestScore == NO_SCORE) return ScoreScale::None;
    const ScoreScale labelled = ScaleOfLabel(snapshot.label);
    if (labelled != ScoreScale::WinLossDraw && labelled != ScoreScale::ExactDiscs) return labelled;
    if (snapshot.done()) return labelled;
    // The endgame phase reports once, at its end, right before the think ends; until then
    // the record holds what the midgame left.
    return phases_.ReportedInPhase(ReportOf(snapshot)) ? labelled : ScoreScale::EvaluationUnits;
}

const ThinkSnapshot& RunningThink::Poll() {
    if (!running_) return last_;
    const ORVANE_THINK_RECORD& record = session_.ThinkRecord();
    ThinkSnapshot snapshot;
    snapshot.side = last_.side;
    // Read first and with acquire, so that the reads of the other fields cannot move ahead of it.
    snapshot.progress = Load(record.progress, std::memory_order_acquire);
    snapshot.label = hostkit::ReadStatusLabel(session_.StatusText()).value_or("");
    if (snapshot.progress > 0) {
        // Until the first report the record still holds the previous think's result.
        snapshot.bestMove = Load(record.bestMove);
        snapshot.bestScore = Load(record.bestScore);
        snapshot.reportTime = static_cast<uint32_t>(Load(record.updateTime));
    }
    const uint32_t nodesRaw = static_cast<uint32_t>(Load(record.nodeCount));
    // The record counts nodes in 32 bits. A count that drops has wrapped: 4294967290 followed by
    // 10 is taken as 4294967306. This needs a poll at least once per wrap.
    if (nodesRaw < lastNodesRaw_) ++nodeWraps_;
    lastNodesRaw_ = nodesRaw;
    snapshot.nodes = (nodeWraps_ << 32) + nodesRaw;
    snapshot.elapsedMs = session_.Now() - static_cast<uint32_t>(Load(record.startTime));
    // The tracker sees this poll before ScaleWhileRunning asks it about the same report.
    phases_.See(ReportOf(snapshot));
    snapshot.scale = ScaleWhileRunning(snapshot);
    if (snapshot.done()) {
        running_ = false;
        snapshot.progress = ORVANE_PROGRESS_DONE;
    }
    last_ = snapshot;
    return last_;
}

ThinkSnapshot RunningThink::Result() const {
    return SettledResult(phases_, last_);
}

ThinkSnapshot RunningThink::Stop() {
    if (running_) {
        session_.StopThink();
        // Must come while `running_` is still true, or Poll would return the older snapshot
        // instead of reading what the stopped think left.
        Poll();
        // A think that ended by itself just before the stop keeps its complete result.
        if (!last_.done()) last_.stopped = true;
        running_ = false;
    }
    return Result();
}

}  // namespace orvane::cli
