#include <io.h>

#include "cli/os/Terminal.h"
#include "cli/os/Win32.h"

namespace orvane::cli {
namespace {

// Windows 10 and later draw escape sequences in a console once asked to; older consoles
// (and Wine's) may refuse, and then the output stays plain.
constexpr DWORD VIRTUAL_TERMINAL_PROCESSING = 0x0004;

}  // namespace

bool IsTerminal(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    if (descriptor < 0 || _isatty(descriptor) == 0) return false;
    const intptr_t osHandle = _get_osfhandle(descriptor);
    if (osHandle == -1) return false;
    HANDLE handle = reinterpret_cast<HANDLE>(osHandle);
    DWORD mode = 0;
    // Console input takes no escape sequences; a typed line is all it needs.
    if (!::GetConsoleMode(handle, &mode)) return false;
    if (stream == stdin) return true;
    if ((mode & VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
    return ::SetConsoleMode(handle, mode | VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace orvane::cli
