/*
 * Defines the two worker threads' slots and sets or clears the bodies they start with.
 */
#include "host/ThreadSlot.h"

namespace orvane::host {

// Both slots begin with a null body and handle 0, so TakeHandle finds nothing to release.
ThreadSlot ThinkSlot;
ThreadSlot MesboxSlot;

void PrepareThreadSlots() {
    ThinkSlot.startRoutine = ThinkThreadMain;
    ThinkSlot.stackSize = SLOT_STACK_BYTES;
    MesboxSlot.startRoutine = MesboxThreadMain;
    MesboxSlot.stackSize = SLOT_STACK_BYTES;
}

void ForgetThreadSlots() {
    ThinkSlot.startRoutine = nullptr;
    MesboxSlot.startRoutine = nullptr;
}

}  // namespace orvane::host
