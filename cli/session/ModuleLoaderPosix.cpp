/*
 * Opens the engine module as a shared library, fills a table of function pointers from its
 * symbols, and works out the default path of the module next to the running program. A failure
 * comes back as a message in the Parsed result.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <type_traits>

#include "cli/session/ModuleLoader.h"

namespace orvane::cli {
namespace {

constexpr const char* MODULE_FILE = "orvane3.ai";

}  // namespace

Parsed<ModuleExports> LoadModule(const std::string& path) {
    // A bare file name would make dlopen search the library path; the module is a file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        return Parsed<ModuleExports>::Fail("cannot load the engine module " + path + ": " +
                                           (reason != nullptr ? reason : "unknown reason"));
    }
    ModuleExports exports;
    // The callback stores each address and returns false for a null one; an empty `missing` means
    // that the whole table is bound.
    const std::string missing = BindExports(exports, [handle](const char* name, auto& function) {
        void* address = dlsym(handle, name);
        // POSIX guarantees that an object pointer from dlsym converts to a function pointer.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
        return address != nullptr;
    });
    // A module with gaps is closed again. On success the handle stays open, because the returned
    // pointers lead into the module.
    if (!missing.empty()) {
        dlclose(handle);
        return Parsed<ModuleExports>::Fail("the engine module " + path + " lacks the exports " +
                                           missing);
    }
    return Parsed<ModuleExports>::Ok(exports);
}

std::string ModuleBesideProgram() {
    char program[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    // LoadModule turns this bare name into one in the current directory.
    if (length <= 0) return MODULE_FILE;
    std::string path(program, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    // Keeping the slash makes /opt/x/prog give /opt/x/orvane3.ai.
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + MODULE_FILE;
}

}  // namespace orvane::cli
