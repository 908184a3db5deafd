/*
 * Keeps the one state that the Ctrl-C handler and the program share: the farewell in two buffers,
 * and the stop request that is reset around each think.
 */
#include "cli/os/Interrupt.h"

#include "cli/os/InterruptShared.h"

namespace orvane::cli {

namespace interrupt {
namespace {

// Windows consoles and files take their line ends as the program's other output does.
#ifdef _WIN32
constexpr bool CRLF_LINE_ENDS = true;
#else
constexpr bool CRLF_LINE_ENDS = false;
#endif

}  // namespace

Shared& State() {
    static Shared state;
    return state;
}

void Publish(Shared& state, const std::string& text) {
    const int next = 1 - state.current.load();
    size_t length = 0;
    for (const char c : text) {
        const bool crlf = c == '\n' && CRLF_LINE_ENDS;
        // A line end is kept whole or not at all: with 4095 bytes filled, a CRLF would need 4097.
        if (length + (crlf ? 2 : 1) > FAREWELL_BYTES) break;
        if (crlf) state.farewell[next][length++] = '\r';
        state.farewell[next][length++] = c;
    }
    state.length[next].store(length);
    // Switched last, so a handler that sees the new index finds its text and length complete.
    state.current.store(next);
}

}  // namespace interrupt

void SetInterruptFarewell(const std::string& text) {
    interrupt::Publish(interrupt::State(), text);
}

bool Interrupted() {
    return interrupt::State().noted.load();
}

bool InterruptRequested() {
    return interrupt::State().requested.load();
}

ThinkInterruptible::ThinkInterruptible() {
    // Cleared before the count rises, so that a Ctrl-C meant for this think is not wiped out.
    interrupt::State().requested.store(false);
    interrupt::State().thinking.fetch_add(1);
}

ThinkInterruptible::~ThinkInterruptible() {
    interrupt::State().thinking.fetch_sub(1);
    interrupt::State().requested.store(false);
}

}  // namespace orvane::cli
