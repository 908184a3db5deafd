// The think thread: StartOrvane runs Think on a thread of its own at below-normal
// priority; TerminateOrvane stops it.
//
// A think is stopped by asking it to stop and waiting for its thread to end: the
// searches look at the stop request once per move played and unwind at once without
// writing to the host records again. A thread is never killed, so it never dies
// holding a lock of the run-time or with the board stack half written.

#include <atomic>

#include "board/Board.h"
#include "host/HostRecords.h"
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

// Takes the held think, if any, stops it and waits for its thread to end. Returns
// nonzero when there was one and its handle was released.
int32_t StopHeldThink() {
    const platform::ThreadHandle thread = TakeHandle(ThinkSlot);
    if (thread == 0) return 0;
    RequestThinkStop();
    return platform::WaitAndCloseThread(thread);
}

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

uint32_t ThinkThreadMain(void* /*parameter*/) {
    Think(HostBoard);
    const platform::ThreadHandle own = TakeHandle(ThinkSlot);
    if (own != 0) platform::CloseThreadHandle(own);
    ThinkThreadsInside.fetch_sub(1, std::memory_order_release);
    return 0;
}

}  // namespace orvane::host

extern "C" int32_t ORVANE_CALL StartOrvane() {
    using namespace orvane::host;
    namespace platform = orvane::platform;
    // Without a successful Initialize, or without records from it, there is nothing to
    // think into.
    if (ThinkSlot.startRoutine == nullptr || orvane::ThinkRecords.thinkRecord == nullptr ||
        orvane::ThinkRecords.statusText == nullptr) {
        return 0;
    }
    // A host that starts a think while one runs gets the old one stopped, not two
    // thinks on one search state.
    StopHeldThink();
    while (ThinkThreadsInside.load(std::memory_order_acquire) != 0)
        platform::YieldThread();
    orvane::ClearThinkStop();
    ResetRecordsForThink();
    // A side that is neither +1 nor -1 would have the search play empty squares as discs
    // or negate a number that has no negative; it is refused like a thread that cannot be
    // created: the records are reset and no think runs.
    if (!IsSide(orvane::LoadField(orvane::ThinkRecords.thinkRecord->side))) return 0;
    // So is a board with a square that is neither a disc nor empty.
    if (!IsBoard(HostBoard)) return 0;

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
    const int32_t prioritySet = platform::SetThreadPriorityBelowNormal(thread);
    platform::ResumeThread(thread);
    return prioritySet;
}

extern "C" int32_t ORVANE_CALL TerminateOrvane() {
    return orvane::host::StopHeldThink();
}
