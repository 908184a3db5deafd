#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Platform.h"

namespace orvane::host {

// One worker thread's record: its body, its handle while the module holds one, the
// identifier its creation reported (read by nothing) and the stack it asks for.
struct ThreadSlot {
    platform::ThreadRoutine startRoutine = nullptr;
    std::atomic<platform::ThreadHandle> handle{0};
    uint32_t threadId = 0;
    uint32_t stackSize = 0;
};

// What the slots ask for; the platform gives more where stacks do not grow on demand.
inline constexpr uint32_t SLOT_STACK_BYTES = 4096;

extern ThreadSlot ThinkSlot;
extern ThreadSlot MesboxSlot;

// Takes the handle out of the slot in one atomic step. Whoever gets a nonzero handle
// releases it; everyone else finds 0, so each handle is released exactly once.
inline platform::ThreadHandle TakeHandle(ThreadSlot& slot) {
    return slot.handle.exchange(0, std::memory_order_acq_rel);
}

// The thread bodies, each with its own slot.
uint32_t ThinkThreadMain(void* parameter);
uint32_t MesboxThreadMain(void* text);

// Fills in both slots' bodies and stack sizes (Initialize).
void PrepareThreadSlots();

// Takes both bodies out again, so that no thread is started until PrepareThreadSlots (a
// refused Initialize). A thread that runs keeps its handle in its slot.
void ForgetThreadSlots();

}  // namespace orvane::host
