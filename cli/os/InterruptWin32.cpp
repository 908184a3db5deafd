#include "cli/os/Interrupt.h"
#include "cli/os/Win32.h"

namespace orvane::cli {
namespace {

volatile LONG interrupted = 0;

// Runs on a thread the system makes for the event.
BOOL WINAPI NoteInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    ::InterlockedExchange(&interrupted, 1);
    return TRUE;
}

}  // namespace

void CatchInterrupts() {
    ::SetConsoleCtrlHandler(NoteInterrupt, TRUE);
}

bool Interrupted() {
    return ::InterlockedCompareExchange(&interrupted, 0, 0) != 0;
}

}  // namespace orvane::cli
