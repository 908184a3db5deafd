#include <signal.h>
#include <unistd.h>

#include "cli/os/Interrupt.h"
#include "cli/os/InterruptShared.h"
#include "cli/os/Terminal.h"

namespace orvane::cli {
namespace {

extern "C" void OnInterrupt(int) {
    interrupt::Shared& state = interrupt::State();
    if (interrupt::GoesOn(state)) return;
    RestoreKeyEcho();
    const int current = state.current.load();
    const char* text = state.farewell[current];
    size_t left = state.length[current].load();
    // A line of its own after the "^C" that the terminal echoed.
    if (write(STDOUT_FILENO, "\n", 1) < 0) _exit(EXIT_INTERRUPTED);
    while (left > 0) {
        const ssize_t written = write(STDOUT_FILENO, text, left);
        if (written <= 0) break;
        text += written;
        left -= static_cast<size_t>(written);
    }
    _exit(EXIT_INTERRUPTED);
}

void Install(interrupt::Mode mode) {
    interrupt::State().mode.store(mode);
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a read at the prompt goes on after a stopped think
    sigaction(SIGINT, &action, nullptr);
    if (mode == interrupt::NOTE) sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

void CatchInterrupts() {
    Install(interrupt::NOTE);
}

void CatchInterruptsOfThinks() {
    Install(interrupt::THINKS);
}

}  // namespace orvane::cli
