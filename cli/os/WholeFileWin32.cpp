/*
 * Writes the contents to a temporary file beside the target, flushes it and moves it over the
 * target. The steps run in that order, and the first failure ends them: the temporary file is
 * deleted and the system's error becomes the caller's message. Until the move, the file at the
 * path is only asked for its attributes.
 */
#include <atomic>

#include "cli/formats/Text.h"
#include "cli/os/WholeFile.h"
#include "cli/os/Win32.h"

namespace orvane::cli {
namespace {

// The system's message for `error`, without its line end.
std::string ErrorText(DWORD error) {
    char text[256] = {};
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                         0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(error) : message;
}

// A name beside `path` that no other writer (this process or another) picks.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    // The colon separates too: for "C:b.txt", process 12 first makes "C:.b.txt.12-1.tmp", in the
    // folder the target is in.
    const size_t slash = path.find_last_of("/\\:");
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return Cat(folder, ".", name, ".", std::to_string(::GetCurrentProcessId()), "-",
               std::to_string(++counter), ".tmp");
}

bool WriteAll(HANDLE file, std::string_view contents) {
    while (!contents.empty()) {
        // WriteFile takes a 32-bit length, so large contents go in pieces of at most 1 MiB: 2.5
        // MiB takes three full writes.
        const DWORD chunk =
            contents.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(contents.size());
        DWORD written = 0;
        if (!::WriteFile(file, contents.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        contents.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::optional<std::string> ReplaceWholeFile(const std::string& path, std::string_view contents) {
    const auto failed = [&path](DWORD error) {
        return Cat("cannot write ", path, ": ", ErrorText(error));
    };
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Cat("cannot write ", path, ": is a directory");
    }
    const std::string temporary = TemporaryName(path);
    // CREATE_NEW fails where the name is taken, so no existing file is overwritten, and share mode
    // 0 keeps others from opening the half-written one.
    const HANDLE file = ::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failed(::GetLastError());
    bool done = WriteAll(file, contents) && ::FlushFileBuffers(file);
    // Read before CloseHandle, which may change the last error; it counts only when `done` is
    // false.
    DWORD error = ::GetLastError();
    ::CloseHandle(file);
    // The file has to be closed by now, since its own unshared handle would block the move.
    if (done && !::MoveFileExA(temporary.c_str(), path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        done = false;
        error = ::GetLastError();
    }
    if (!done) {
        ::DeleteFileA(temporary.c_str());
        return failed(error);
    }
    return std::nullopt;
}

}  // namespace orvane::cli
