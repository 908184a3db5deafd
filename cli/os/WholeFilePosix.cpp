#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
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

// The file that `path` names: where it is a symbolic link, the file the link leads to, so
// that a save replaces that file and the link stays (a rename over the link would put a file
// in its place). A link that leads nowhere is replaced.
std::string LinkedFile(const std::string& path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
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

// The text in `descriptor`, with the old file's permissions where there was one, synced to
// the disk; 0, or why it could not be.
int Fill(int descriptor, std::string_view contents, const struct stat* old) {
    errno = 0;
    const bool done = (old == nullptr || fchmod(descriptor, old->st_mode & 07777) == 0) &&
                      WriteAll(descriptor, contents) && fsync(descriptor) == 0;
    return done ? 0 : errno != 0 ? errno : EIO;
}

// How the new file was written: 0, or why not; and whether the temporary name is ours now
// (to rename, or to remove).
struct Written {
    int error = 0;
    bool named = false;
};

// The text written to a new file named `temporary`.
Written WriteNamed(const std::string& temporary, std::string_view contents,
                   const struct stat* old) {
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return {errno, false};
    int error = Fill(descriptor, contents, old);
    if (close(descriptor) != 0 && error == 0) error = errno;
    return {error, true};
}

// The same through a file without a name in `folder` (Linux), named `temporary` only once it
// is whole and synced: a program killed while it writes leaves nothing behind. nullopt where
// the system or its file system has no such files, or cannot name one.
std::optional<Written> WriteUnnamed(const std::string& folder, const std::string& temporary,
                                    std::string_view contents, const struct stat* old) {
#ifdef O_TMPFILE
    const int descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0) return std::nullopt;
    const int error = Fill(descriptor, contents, old);
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    const bool named = error == 0 && linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(),
                                            AT_SYMLINK_FOLLOW) == 0;
    close(descriptor);
    if (error != 0) return Written{error, false};
    if (!named) return std::nullopt;
    return Written{0, true};
#else
    (void)folder, (void)temporary, (void)contents, (void)old;
    return std::nullopt;
#endif
}

// A device or a named pipe is written into, not replaced: a rename would put a file in its
// place (as root, /dev/null itself). A pipe with no reader is refused rather than waited on.
std::optional<std::string> WriteInto(const std::string& path, const struct stat& node,
                                     std::string_view contents) {
    if (!S_ISCHR(node.st_mode) && !S_ISFIFO(node.st_mode)) {
        return Cat("cannot write ", path, ": not a file, a terminal or a pipe");
    }
    const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENXIO && S_ISFIFO(node.st_mode)) {
            return Cat("cannot write ", path, ": a named pipe that nothing reads");
        }
        return Cat("cannot write ", path, ": ", std::strerror(errno));
    }
    const int flags = fcntl(descriptor, F_GETFL);
    errno = 0;
    int error = 0;
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !WriteAll(descriptor, contents)) {
        error = errno != 0 ? errno : EIO;
    }
    if (close(descriptor) != 0 && error == 0) error = errno;
    if (error == 0) return std::nullopt;
    return Cat("cannot write ", path, ": ", std::strerror(error));
}

}  // namespace

std::optional<std::string> ReplaceWholeFile(const std::string& path, std::string_view contents) {
    const auto failed = [&path](int error) {
        return Cat("cannot write ", path, ": ", std::strerror(error));
    };
    const std::string target = LinkedFile(path);
    struct stat old {};
    const bool existed = stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return failed(EISDIR);
    if (existed && !S_ISREG(old.st_mode)) return WriteInto(path, old, contents);
    const std::string temporary = TemporaryName(target);
    const std::string folder = FolderOf(target);
    const struct stat* kept = existed ? &old : nullptr;
    const std::optional<Written> unnamed = WriteUnnamed(folder, temporary, contents, kept);
    Written written = unnamed ? *unnamed : WriteNamed(temporary, contents, kept);
    if (written.error == 0 && rename(temporary.c_str(), target.c_str()) != 0) {
        written.error = errno;
    }
    if (written.error != 0) {
        if (written.named) unlink(temporary.c_str());
        return failed(written.error);
    }
    // The rename is itself an entry of the folder: sync it too, so that the new name holds
    // after a crash of the system. Some file systems cannot; the file is whole either way.
    const int entries = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (entries >= 0) {
        fsync(entries);
        close(entries);
    }
    return std::nullopt;
}

}  // namespace orvane::cli
