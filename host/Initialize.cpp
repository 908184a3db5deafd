#include <cstdio>
#include <cstring>

#include "eval/PatternTables.h"
#include "host/KeptRecords.h"
#include "host/SerialisedExport.h"
#include "host/ThinkThread.h"
#include "host/ThreadSlot.h"
#include "host/orvane3.h"
#include "platform/Platform.h"
#include "search/ThinkClock.h"
#include "search/ThinkRecord.h"

namespace orvane::host {
namespace {

constexpr uint32_t FAILURE_BOX_FLAGS =
    platform::MB_OK_BUTTON | platform::MB_TASK_MODAL | platform::MB_WARNING_ICON;

// A host of another version would misread the records, so it must not go on; the exit
// code tells a script or a parent process that it failed.
constexpr uint32_t VERSION_MISMATCH_EXIT_CODE = 1;

// Each field of the think record is written as one whole aligned 32-bit store while the
// host reads it, which a record off a 4-byte boundary cannot take.
bool IsAlignedThinkRecord(const int32_t* thinkRecord) {
    return reinterpret_cast<uintptr_t>(thinkRecord) % alignof(ThinkRecord) == 0;
}

// The six hexadecimal digits of the interface version, grouped one, two and three.
void FormatCaptionText() {
    constexpr unsigned version = INTERFACE_VERSION;
    std::snprintf(CaptionText, sizeof CaptionText, "Orvane %1x.%.2x.%.3x", (version >> 20) & 0xFu,
                  (version >> 12) & 0xFFu, version & 0xFFFu);
}

// What Initialize found: ready, or the failure whose box it shows once the module's lock is
// released. A box dispatches the host's messages while it is up, and the icon hook of a
// host is its own code; what either does may call the module again, so neither runs with
// the lock held.
enum class Start { Ready, MisalignedRecord, WrongVersion, NoMmx };

// A refused Initialize leaves nothing to think or show a box with: the records and slots
// of an earlier, successful one would be the previous host's, which may be gone.
void ForgetThinkAndBoxRecords() {
    ThinkRecords.thinkRecord = nullptr;
    ThinkRecords.statusText = nullptr;
    ForgetThreadSlots();
}

Start StartUnderLock(int32_t interfaceVersion, int8_t* board, int32_t* thinkRecord,
                     char* statusText, void* windowInfo, char (&caption)[CAPTION_TEXT_BYTES]) {
    const SerialisedExport serialised;
    // A host that initializes again while a think runs gets that think stopped first, so
    // no search runs on records or tables that change under it.
    StopThink();
    HostBoard.store(board, std::memory_order_release);
    HostWindowInfo.store(static_cast<const uint8_t*>(windowInfo), std::memory_order_release);
    FormatCaptionText();
    std::memcpy(caption, CaptionText, sizeof caption);
    if (interfaceVersion != INTERFACE_VERSION) return Start::WrongVersion;
    if (!platform::ProcessorHasMmx()) {
        ForgetThinkAndBoxRecords();
        return Start::NoMmx;
    }
    // A misaligned think record is not kept, so StartOrvane refuses to think into it, as
    // into a missing one; everything else is ready.
    const bool aligned = IsAlignedThinkRecord(thinkRecord);
    ThinkRecords.thinkRecord = aligned ? reinterpret_cast<ThinkRecord*>(thinkRecord) : nullptr;
    ThinkRecords.statusText = statusText;
    PrepareThreadSlots();
    SetThinkClock(platform::MillisecondClock);
    BuildPatternTables();
    return aligned ? Start::Ready : Start::MisalignedRecord;
}

}  // namespace
}  // namespace orvane::host

extern "C" int32_t ORVANE_CALL Initialize(int32_t interfaceVersion, int8_t* board,
                                          int32_t* thinkRecord, char* statusText,
                                          void* windowInfo) {
    using namespace orvane;
    char caption[host::CAPTION_TEXT_BYTES];
    switch (host::StartUnderLock(interfaceVersion, board, thinkRecord, statusText, windowInfo,
                                 caption)) {
        case host::Start::Ready:
            SetWindowIcon(0);
            return ORVANE_READY;
        case host::Start::MisalignedRecord:
            SetWindowIcon(0);
            return ORVANE_MISALIGNED_THINK_RECORD;
        case host::Start::WrongVersion:
            platform::ShowMessageBox(0, "Version error.", caption, host::FAILURE_BOX_FLAGS);
            platform::ExitProcess(host::VERSION_MISMATCH_EXIT_CODE);
        case host::Start::NoMmx:
            platform::ShowMessageBox(0, "Orvane requires MMX support.", caption,
                                     host::FAILURE_BOX_FLAGS);
            return ORVANE_NO_MMX;
    }
    return ORVANE_NO_MMX;
}
