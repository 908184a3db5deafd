#include <io.h>

#include "cli/os/Terminal.h"
#include "cli/os/Win32.h"

namespace orvane::cli {
namespace {

// Windows 10 and later draw escape sequences in a console once asked to; older consoles
// refuse. Some accept the mode and still print the sequences as text (Wine's console on a
// Unix terminal), so the answer to the request is not trusted: see ProbeRendersEscapes.
constexpr DWORD VIRTUAL_TERMINAL_PROCESSING = 0x0004;

// A sequence that changes nothing on a console that draws it.
constexpr char PROBE[] = "\x1b[0m";
constexpr DWORD PROBE_LENGTH = sizeof PROBE - 1;

HANDLE ConsoleOf(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    if (descriptor < 0 || _isatty(descriptor) == 0) return nullptr;
    const intptr_t osHandle = _get_osfhandle(descriptor);
    if (osHandle == -1) return nullptr;
    HANDLE handle = reinterpret_cast<HANDLE>(osHandle);
    DWORD mode = 0;
    if (!::GetConsoleMode(handle, &mode)) return nullptr;
    return handle;
}

// Writes a harmless sequence and looks where the cursor went: a console that draws it
// leaves the cursor in place, one that prints it as text moves it on, and then the text is
// wiped and the cursor put back.
bool ProbeRendersEscapes(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO before{};
    if (!::GetConsoleScreenBufferInfo(console, &before)) return false;
    DWORD written = 0;
    if (!::WriteConsoleA(console, PROBE, PROBE_LENGTH, &written, nullptr)) return false;
    CONSOLE_SCREEN_BUFFER_INFO after{};
    if (!::GetConsoleScreenBufferInfo(console, &after)) return false;
    const bool stayed = after.dwCursorPosition.X == before.dwCursorPosition.X &&
                        after.dwCursorPosition.Y == before.dwCursorPosition.Y;
    if (!stayed) {
        DWORD wiped = 0;
        ::FillConsoleOutputCharacterA(console, ' ', PROBE_LENGTH, before.dwCursorPosition, &wiped);
        ::SetConsoleCursorPosition(console, before.dwCursorPosition);
    }
    return stayed;
}

// The answer for one console, found once: every output stream on it gets the same.
bool ConsoleRendersEscapes(HANDLE console) {
    static HANDLE probed = nullptr;
    static bool renders = false;
    if (probed == console) return renders;
    DWORD mode = 0;
    ::GetConsoleMode(console, &mode);
    const bool asked = (mode & VIRTUAL_TERMINAL_PROCESSING) != 0 ||
                       ::SetConsoleMode(console, mode | VIRTUAL_TERMINAL_PROCESSING) != 0;
    renders = asked && ProbeRendersEscapes(console);
    if (asked && !renders) ::SetConsoleMode(console, mode);
    probed = console;
    return renders;
}

}  // namespace

bool IsTerminal(std::FILE* stream) {
    HANDLE console = ConsoleOf(stream);
    if (console == nullptr) return false;
    // Console input takes no escape sequences; a typed line is all it needs.
    if (stream == stdin) return true;
    std::fflush(stream);
    return ConsoleRendersEscapes(console);
}

size_t TerminalColumns(std::FILE* stream) {
    HANDLE console = ConsoleOf(stream);
    if (console == nullptr || stream == stdin) return 0;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(console, &info)) return 0;
    return static_cast<size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

KeysUnechoed::KeysUnechoed() {
    active_ = ConsoleOf(stdin) != nullptr;
}

KeysUnechoed::~KeysUnechoed() {
    End();
}

bool KeysUnechoed::End() {
    if (!active_) return false;
    active_ = false;
    HANDLE console = ConsoleOf(stdin);
    if (console == nullptr) return false;
    // Only key presses are typing; the console also queues focus, mouse and size events.
    bool typed = false;
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (::PeekConsoleInputA(console, records, 64, &count)) {
        for (DWORD i = 0; i < count; ++i) {
            typed =
                typed || (records[i].EventType == KEY_EVENT && records[i].Event.KeyEvent.bKeyDown);
        }
    }
    ::FlushConsoleInputBuffer(console);
    return typed;
}

void RestoreKeyEcho() {}

}  // namespace orvane::cli
