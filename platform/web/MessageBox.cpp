// Message boxes in the browser: the page shows an in-page modal dialog. A box thread
// waits on a word of the module's memory until the person closes the dialog and the page
// stores the button there; the page's own thread can never wait for a person (the click
// would never arrive), so a box asked for there is shown and returns at once.

#include <emscripten/threading.h>

#include <atomic>
#include <cmath>

#include "platform/Platform.h"
#include "platform/web/Page.h"

namespace orvane::platform {
namespace {

constexpr int32_t OK_BUTTON_CODE = 1;
constexpr int32_t NOT_SHOWN = -1;

}  // namespace

int32_t ShowMessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t flags) {
    if (emscripten_is_main_browser_thread()) {
        orvane_web_show_message_box(owner, text, caption, flags, nullptr);
        return OK_BUTTON_CODE;
    }
    std::atomic<int32_t> closed{0};
    static_assert(sizeof closed == sizeof(int32_t) && std::atomic<int32_t>::is_always_lock_free);
    // The page writes the word as a plain 32-bit one, with Atomics.store.
    auto* const word = reinterpret_cast<int32_t*>(&closed);
    orvane_web_show_message_box(owner, text, caption, flags, word);
    int32_t button = 0;
    while ((button = closed.load(std::memory_order_acquire)) == 0) {
        emscripten_futex_wait(word, 0, INFINITY);
    }
    return button == NOT_SHOWN ? 0 : button;
}

}  // namespace orvane::platform
