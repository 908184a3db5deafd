#include "cli/os/Interrupt.h"
#include "cli/os/InterruptShared.h"
#include "cli/os/Win32.h"

namespace orvane::cli {
namespace {

constexpr UINT INTERRUPTED_EXIT = 130;

// Runs on a thread of its own that the console starts for each Ctrl-C.
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    interrupt::Shared& state = interrupt::State();
    if (event == CTRL_C_EVENT && interrupt::AsksThinkToStop(state)) return TRUE;
    const int current = state.current.load();
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    WriteFile(out, "\r\n", 2, &written, nullptr);
    WriteFile(out, state.farewell[current], static_cast<DWORD>(state.length[current].load()),
              &written, nullptr);
    // Not ExitProcess: the main thread may hold the C library's stream locks, which an
    // orderly exit would wait for.
    TerminateProcess(GetCurrentProcess(), INTERRUPTED_EXIT);
    return TRUE;
}

}  // namespace

void CatchInterrupts() {
    interrupt::Shared& state = interrupt::State();
    if (state.caught.exchange(true)) return;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

}  // namespace orvane::cli
