// The message-box thread: StartMesbox shows the host's box on a thread of its own, so
// that the host's thread runs on while the box waits for the user.

#include <cstring>

#include "host/KeptRecords.h"
#include "host/SerialisedExport.h"
#include "host/ThreadSlot.h"
#include "host/orvane3.h"
#include "platform/Platform.h"

namespace orvane::host {
namespace {

constexpr char CAPTION_SEPARATOR = '\t';
constexpr uint32_t BOX_FLAGS = platform::MB_OK_BUTTON | platform::MB_INFORMATION_ICON;

}  // namespace

// The host's text is "message<tab>caption": the first tab becomes the message's end.
// Without a tab the caption is the string after the text's own terminating zero.
uint32_t MesboxThreadMain(void* parameter) {
    char* const message = static_cast<char*>(parameter);
    char* const end = message + std::strcspn(message, "\t");
    if (*end == CAPTION_SEPARATOR) *end = '\0';
    const char* const caption = end + 1;
    platform::ShowMessageBox(HostMainWindow(), message, caption, BOX_FLAGS);
    const platform::ThreadHandle own = TakeHandle(MesboxSlot);
    return own != 0 ? static_cast<uint32_t>(platform::CloseThreadHandle(own)) : 0;
}

}  // namespace orvane::host

// One box at a time: while one is open a new one is refused (0) and nothing is shown,
// so the open box's handle is never overwritten and lost. Serialised with the other
// exports that start threads, so two callers at once cannot both find the slot free;
// the box thread only ever empties it.
extern "C" intptr_t ORVANE_CALL StartMesbox(char* text) {
    using namespace orvane::host;
    namespace platform = orvane::platform;
    const SerialisedExport serialised;
    if (MesboxSlot.startRoutine == nullptr || text == nullptr) return 0;
    if (MesboxSlot.handle.load(std::memory_order_acquire) != 0) return 0;
    // Created suspended and stored before it runs, so that a box that closes at once
    // still finds its handle in the slot and clears it.
    uint32_t threadId = 0;
    const platform::ThreadHandle thread = platform::CreateThread(
        MesboxSlot.stackSize, MesboxSlot.startRoutine, text, true, &threadId);
    if (thread == 0) return 0;
    MesboxSlot.threadId = threadId;
    MesboxSlot.handle.store(thread, std::memory_order_release);
    platform::ResumeThread(thread);
    return thread;
}

extern "C" int32_t ORVANE_CALL MesboxStatus() {
    return orvane::host::MesboxSlot.handle.load(std::memory_order_acquire) != 0 ? 1 : 0;
}
