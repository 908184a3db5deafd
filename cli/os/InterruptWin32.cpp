#include "cli/os/Interrupt.h"
#include "cli/os/InterruptShared.h"
#include "cli/os/Win32.h"

namespace orvane::cli {
namespace {

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI OnConsoleControl(DWORD event) {
    interrupt::Shared& state = interrupt::State();
    const bool noting = state.mode.load() == interrupt::NOTE;
    if (event == CTRL_CLOSE_EVENT && noting) {
        state.noted.store(true);
        return TRUE;
    }
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (interrupt::GoesOn(state)) return TRUE;
    const int current = state.current.load();
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    ::WriteFile(out, "\r\n", 2, &written, nullptr);
    ::WriteFile(out, state.farewell[current], static_cast<DWORD>(state.length[current].load()),
                &written, nullptr);
    // Not ExitProcess: the main thread may hold the C library's stream locks, which an
    // orderly exit would wait for.
    ::TerminateProcess(::GetCurrentProcess(), EXIT_INTERRUPTED);
    return TRUE;
}

void Install(interrupt::Mode mode) {
    interrupt::State().mode.store(mode);
    // Once: a handler added twice would see each event twice.
    static const bool added = ::SetConsoleCtrlHandler(OnConsoleControl, TRUE) != 0;
    (void)added;
}

}  // namespace

void CatchInterrupts() {
    Install(interrupt::NOTE);
}

void CatchInterruptsOfThinks() {
    Install(interrupt::THINKS);
}

}  // namespace orvane::cli
