#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "cli/formats/Text.h"
#include "cli/os/WholeFile.h"

namespace orvane::cli {
namespace {

// The folder of `path`, for the temporary file and for syncing the rename.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside `path` that no other writer (this process or another) picks.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return Cat(folder, ".", name, ".", std::to_string(getpid()), "-", std::to_string(++counter),
               ".tmp");
}

bool WriteAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = write(descriptor, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> ReplaceWholeFile(const std::string& path, std::string_view contents) {
    const auto failed = [&path](int error) {
        return Cat("cannot write ", path, ": ", std::strerror(error));
    };
    struct stat old {};
    const bool existed = stat(path.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return failed(EISDIR);
    const std::string temporary = TemporaryName(path);
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return failed(errno);
    bool done = (!existed || fchmod(descriptor, old.st_mode & 07777) == 0) &&
                WriteAll(descriptor, contents) && fsync(descriptor) == 0;
    int error = errno;
    if (close(descriptor) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && rename(temporary.c_str(), path.c_str()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        unlink(temporary.c_str());
        return failed(error);
    }
    // The rename is itself an entry of the folder: sync it too, so that the new name holds
    // after a crash of the system. Some file systems cannot; the file is whole either way.
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return std::nullopt;
}

}  // namespace orvane::cli
