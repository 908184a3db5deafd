/*
 * Tells whether a stream is a terminal and how wide, and switches key echo off and on for standard
 * input. The constructor saves the settings before it raises `silenced`; whichever of End and a
 * direct RestoreKeyEcho lowers that flag first puts them back, and the other leaves the terminal
 * alone. The flag is shared by the process, so a second KeysUnechoed made meanwhile stays
 * inactive.
 */
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>

#include <cstdlib>
#include <cstring>

#include "cli/os/Terminal.h"

namespace orvane::cli {
namespace {

// The terminal's settings before keys were silenced, for the signal handler too.
termios savedSettings{};
std::atomic<bool> silenced{false};

}  // namespace

bool IsTerminal(std::FILE* stream) {
    if (isatty(fileno(stream)) == 0) return false;
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strcmp(term, "dumb") != 0;
}

size_t TerminalColumns(std::FILE* stream) {
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

KeysUnechoed::KeysUnechoed() {
    if (isatty(STDIN_FILENO) == 0 || silenced.load()) return;
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) != 0) return;
    savedSettings = settings;
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0) return;
    silenced.store(true);
    active_ = true;
}

KeysUnechoed::~KeysUnechoed() {
    End();
}

bool KeysUnechoed::End() {
    if (!active_) return false;
    active_ = false;
    int waiting = 0;
    // Counted before the flush, which would leave nothing to count.
    if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0) waiting = 0;
    tcflush(STDIN_FILENO, TCIFLUSH);
    RestoreKeyEcho();
    return waiting > 0;
}

void RestoreKeyEcho() {
    if (silenced.exchange(false)) tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
}

}  // namespace orvane::cli
