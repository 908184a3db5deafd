// The think thread: StartOrvane runs Think on a thread of its own at below-normal
// priority; TerminateOrvane stops it.
//
// A think is stopped by asking it to stop and waiting for its thread to end: the
// searches look at the stop request once per move played and unwind at once without
// writing to the host records again. A thread is never killed, so it never dies
// holding a lock of the run-time or with the board stack half written.
//
// Both exports are serialised with Initialize and StartMesbox, so a start, a stop and a
// rebinding of the records never overlap, whatever threads the host calls them from.
// The think thread takes no lock: it only takes its own handle out of its slot and
// lowers the count of think threads inside, each one atomic step.

#include <atomic>

#include "board/Board.h"
#include "host/KeptRecords.h"
#include "host/SerialisedExport.h"
#include "host/ThinkThread.h"
#include "host/ThreadSlot.h"
#include "host/orvane3.h"
#include "platform/Platform.h"
#include "search/StopSignal.h"
#include "search/Think.h"
#include "search/ThinkRecord.h"

namespace orvane::host {
namespace {

// Think threads that have not yet left the module's code: raised before a thread is
// created, lowered by the thread as its very last step. A new think waits for 0, so
// two thinks never share the search state, even while a finished one is still
// releasing its handle.
std::atomic<int32_t> ThinkThreadsInside{0};

// What StartOrvane returns for a think that runs.
constexpr int32_t THINK_STARTED = 1;

bool IsSide(int32_t side) {
    return side == 1 || side == -1;
}

// Every square holds +1, -1 or 0. Any other byte would index the evaluation's tables
// outside their block.
bool IsBoard(const int8_t* board) {
    for (int32_t square = 0; square < orvane::BOARD_SQUARES; ++square) {
        if (board[square] < -1 || board[square] > 1) return false;
    }
    return true;
}

void ResetRecordsForThink() {
    ThinkRecord& record = *ThinkRecords.thinkRecord;
    WriteStatusText(ThinkRecords.statusText, "");
    StoreField(record.progress, 0);
    StoreField(record.nodeCount, 0);
    const auto now = static_cast<int32_t>(platform::MillisecondClock());
    StoreField(record.startTime, now);
    StoreField(record.updateTime, now);
}

}  // namespace

// A think that ended by itself may have taken its own handle already and be on its last
// steps; it is waited for too, so that afterwards nothing of a think runs. One that has
// written its end (progress 256) but not yet taken its handle ended by itself as well:
// a host that waited for 256 is told 0, as for a thread already gone.
int32_t StopThink() {
    const platform::ThreadHandle thread = TakeHandle(ThinkSlot);
    int32_t released = 0;
    if (thread != 0) {
        const bool endedByItself = ThinkRecords.thinkRecord != nullptr &&
                                   LoadField(ThinkRecords.thinkRecord->progress,
                                             std::memory_order_acquire) == PROGRESS_DONE;
        RequestThinkStop();
        released = platform::WaitAndCloseThread(thread);
        if (endedByItself) released = 0;
    }
    while (ThinkThreadsInside.load(std::memory_order_acquire) != 0)
        platform::YieldThread();
    return released;
}

uint32_t ThinkThreadMain(void* /*parameter*/) {
    Think(HostBoard.load(std::memory_order_acquire));
    const platform::ThreadHandle own = TakeHandle(ThinkSlot);
    if (own != 0) platform::CloseThreadHandle(own);
    ThinkThreadsInside.fetch_sub(1, std::memory_order_release);
    return 0;
}

}  // namespace orvane::host

extern "C" int32_t ORVANE_CALL StartOrvane() {
    using namespace orvane::host;
    namespace platform = orvane::platform;
    const SerialisedExport serialised;
    // Without a successful Initialize, or without any of the records a think needs,
    // there is nothing to think on or into: nothing is touched and nothing runs.
    const int8_t* const board = HostBoard.load(std::memory_order_acquire);
    if (ThinkSlot.startRoutine == nullptr || board == nullptr ||
        orvane::ThinkRecords.thinkRecord == nullptr || orvane::ThinkRecords.statusText == nullptr) {
        return 0;
    }
    // A host that starts a think while one runs gets the old one stopped, not two
    // thinks on one search state.
    StopThink();
    orvane::ClearThinkStop();
    ResetRecordsForThink();
    // A side that is neither +1 nor -1 would have the search play empty squares as discs
    // or negate a number that has no negative; it is refused like a thread that cannot be
    // created: the records are reset and no think runs.
    if (!IsSide(orvane::LoadField(orvane::ThinkRecords.thinkRecord->side))) return 0;
    // So is a board with a square that is neither a disc nor empty.
    if (!IsBoard(board)) return 0;

    // Created suspended, so that the handle is in the slot and the priority set before
    // the thread can finish and take its handle.
    ThinkThreadsInside.fetch_add(1, std::memory_order_relaxed);
    uint32_t threadId = 0;
    const platform::ThreadHandle thread = platform::CreateThread(
        ThinkSlot.stackSize, ThinkSlot.startRoutine, nullptr, true, &threadId);
    if (thread == 0) {
        ThinkThreadsInside.fetch_sub(1, std::memory_order_relaxed);
        return 0;
    }
    ThinkSlot.threadId = threadId;
    ThinkSlot.handle.store(thread, std::memory_order_release);
    // Below normal where the system allows it; one that refuses (a sandbox may) still
    // runs the think, and the result says that a think runs.
    platform::SetThreadPriorityBelowNormal(thread);
    platform::ResumeThread(thread);
    return THINK_STARTED;
}

// Serialised, so a second caller waits while the first one stops the think, and neither
// returns before the think has stopped.
extern "C" int32_t ORVANE_CALL TerminateOrvane() {
    const orvane::host::SerialisedExport serialised;
    return orvane::host::StopThink();
}
