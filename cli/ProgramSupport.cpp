#include "cli/ProgramSupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cli/formats/Text.h"
#include "hostkit/ModuleLoader.h"

namespace orvane::cli {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Why the last flush of standard output failed, for the message.
int outputError = 0;

// The file opened for reading, or why it cannot be read. Opening a directory succeeds on
// some systems and then reads as empty, so it is refused by name first.
Parsed<bool> OpenForReading(const std::string& path, std::ifstream& file) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return Parsed<bool>::Fail(path + ": is a directory, not a file");
    }
    file.open(path, std::ios::binary);
    if (!file) return Parsed<bool>::Fail(path + ": cannot open: " + std::strerror(errno));
    return Parsed<bool>::Ok(true);
}

}  // namespace

std::string OneLine(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return line;
}

int Report(const std::string& command, const std::string& message, int status) {
    std::fprintf(stderr, "orvane %s: %s\n", command.c_str(), OneLine(message).c_str());
    std::fflush(stderr);
    return status;
}

bool OutputFailed() {
    errno = 0;
    if (std::fflush(stdout) != 0) {
        outputError = errno;
        return true;
    }
    return std::ferror(stdout) != 0;
}

int ReportOutputFailure(const std::string& command) {
    std::string message = "cannot write the output";
    if (outputError != 0) message += std::string(": ") + std::strerror(outputError);
    return Report(command, message, EXIT_CANNOT_WRITE);
}

Parsed<HostSession*> OpenSession(const Arguments& arguments) {
    const std::string path = arguments.Value("module").value_or(hostkit::ModuleBesideProgram());
    return HostSession::Open(path);
}

std::optional<std::string> ReadTextLines(const std::string& path, size_t longestLine,
                                         const TextLineTaker& take, size_t largestFile) {
    std::ifstream file;
    const Parsed<bool> opened = OpenForReading(path, file);
    if (!opened.ok()) return opened.error();
    std::string line;
    size_t number = 1;     // of the line under way
    bool pending = false;  // a line has begun and not yet ended
    size_t bytes = 0;
    const auto where = [&] { return Cat(path, ":", std::to_string(number), ": "); };
    const auto hand = [&]() -> std::optional<std::string> {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view text = line;
        if (number == 1 && text.starts_with(BYTE_ORDER_MARK)) {
            text.remove_prefix(BYTE_ORDER_MARK.size());
        }
        std::optional<std::string> refused = take(text, number);
        line.clear();
        pending = false;
        ++number;
        return refused;
    };
    std::streambuf& source = *file.rdbuf();
    // The file buffer reports a failed read (an I/O error, a file that opens but cannot be
    // read) by throwing, not through the stream's state.
    try {
        for (int c = source.sbumpc(); c != std::char_traits<char>::eof(); c = source.sbumpc()) {
            pending = true;
            if (++bytes > largestFile) {
                return Cat(where(), "the file is longer than ", std::to_string(largestFile),
                           " bytes");
            }
            if (c == '\n') {
                if (std::optional<std::string> refused = hand()) return refused;
                continue;
            }
            if (line.size() >= longestLine) {
                return Cat(where(), "the line is longer than ", std::to_string(longestLine),
                           " characters");
            }
            line += static_cast<char>(c);
        }
    } catch (const std::ios_base::failure&) {
        const int error = errno;
        return Cat(where(), "cannot read",
                   error != 0 ? std::string(": ") + std::strerror(error) : "");
    }
    if (file.bad()) return path + ": cannot read";
    if (pending) return hand();
    return std::nullopt;
}

}  // namespace orvane::cli
