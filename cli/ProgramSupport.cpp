#include "cli/ProgramSupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/session/ModuleLoader.h"

namespace orvane::cli {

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

Parsed<HostSession*> OpenSession(const Arguments& arguments) {
    const std::string path = arguments.Value("module").value_or(ModuleBesideProgram());
    return HostSession::Open(path);
}

Parsed<std::string> ReadTextFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Parsed<std::string>::Fail(path + ": cannot open: " + std::strerror(errno));
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad()) return Parsed<std::string>::Fail(path + ": cannot read");
    return Parsed<std::string>::Ok(contents.str());
}

}  // namespace orvane::cli
