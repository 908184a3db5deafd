#include <type_traits>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "hostkit/ModuleLoader.h"

namespace orvane::hostkit {
namespace {

constexpr const char* MODULE_FILE = "orvane3.ai";

// The system's own words for an error code, on one line, with `file` for the name the
// words leave open ("%1 is not a valid Win32 application").
std::string SystemMessage(DWORD error, const std::string& file) {
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : "";
    if (text != nullptr) ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    for (size_t at = message.find("%1"); at != std::string::npos;
         at = message.find("%1", at + file.size())) {
        message.replace(at, 2, file);
    }
    return (message.empty() ? std::string("error") : message) + " (code " + std::to_string(error) +
           ")";
}

// A bare or relative name would make LoadLibrary search the system's folders too; the
// module is the file the path names.
std::string FullPath(const std::string& path) {
    const DWORD needed = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::string full(needed, '\0');
    const DWORD length = ::GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
}

}  // namespace

LoadedModule LoadModule(const std::string& path) {
    LoadedModule loaded;
    // A file that is no module must give an error, not a box that waits for a click.
    const UINT errorMode = ::SetErrorMode(0);
    ::SetErrorMode(errorMode | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = ::LoadLibraryA(FullPath(path).c_str());
    const DWORD error = ::GetLastError();
    ::SetErrorMode(errorMode);
    if (module == nullptr) {
        loaded.error = "cannot load the engine module " + path + ": " + SystemMessage(error, path);
        return loaded;
    }
    const std::string missing =
        BindExports(loaded.exports, [module](const char* name, auto& function) {
            const FARPROC address = ::GetProcAddress(module, name);
            // GetProcAddress gives every export one type; through void (*)() it becomes its
            // own.
            using AnyFunction = void (*)();
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                reinterpret_cast<AnyFunction>(address));
            return address != nullptr;
        });
    if (!missing.empty()) {
        ::FreeLibrary(module);
        loaded.error = "the engine module " + path + " lacks the exports " + missing;
        return loaded;
    }
    loaded.handle = module;
    return loaded;
}

std::string ModuleBesideProgram() {
    std::string program(MAX_PATH, '\0');
    while (true) {
        const DWORD length =
            ::GetModuleFileNameA(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0) return MODULE_FILE;
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        // Cut short: a longer buffer, up to what a path may hold.
        if (program.size() >= 32768) return MODULE_FILE;
        program.resize(program.size() * 2);
    }
    const size_t slash = program.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) +
           MODULE_FILE;
}

}  // namespace orvane::hostkit
