#include <io.h>

#include <cstring>

#include "cli/os/RawInput.h"
#include "cli/os/Win32.h"

namespace orvane::cli {
namespace {

// Ctrl+Z typed at the start of a line ends the input, as it does for the C library's own
// reads of a console; typed after other text it ends that text, and the line goes on.
constexpr char CONSOLE_END_OF_INPUT = '\x1a';

}  // namespace

size_t ReadAvailable(std::FILE* input, char* buffer, size_t capacity) {
    if (capacity == 0) return 0;
    const intptr_t osHandle = _get_osfhandle(_fileno(input));
    if (osHandle == -1) return 0;
    HANDLE handle = reinterpret_cast<HANDLE>(osHandle);
    const bool console = ::GetFileType(handle) == FILE_TYPE_CHAR;
    DWORD got = 0;
    // A pipe whose writer has gone fails with a broken pipe: that is the end of input too.
    if (!::ReadFile(handle, buffer, static_cast<DWORD>(capacity), &got, nullptr)) return 0;
    if (console) {
        const void* end = std::memchr(buffer, CONSOLE_END_OF_INPUT, got);
        if (end != nullptr) got = static_cast<DWORD>(static_cast<const char*>(end) - buffer);
    }
    return got;
}

}  // namespace orvane::cli
