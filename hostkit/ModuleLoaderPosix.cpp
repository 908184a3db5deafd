/*
 * Opens the module file with dlopen, fills the export table through BindExports and sets the
 * handle last. Since ok() looks only at the handle, every failure returns with it still null and
 * the reason in error. ModuleBesideProgram derives a path for LoadModule from the link
 * /proc/self/exe.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <type_traits>

#include "hostkit/ModuleLoader.h"

namespace orvane::hostkit {
namespace {

constexpr const char* MODULE_FILE = "orvane3.ai";

}  // namespace

LoadedModule LoadModule(const std::string& path) {
    LoadedModule loaded;
    // A bare file name would make dlopen search the library path; the module is a file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW makes unresolved functions fail here, with a reason to report, and not at a later
    // call into the module.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        loaded.error = "cannot load the engine module " + path + ": " +
                       (reason != nullptr ? reason : "unknown reason");
        return loaded;
    }
    const std::string missing =
        BindExports(loaded.exports, [handle](const char* name, auto& function) {
            void* address = dlsym(handle, name);
            // POSIX guarantees that an object pointer from dlsym converts to a function
            // pointer.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
            return address != nullptr;
        });
    if (!missing.empty()) {
        dlclose(handle);
        loaded.error = "the engine module " + path + " lacks the exports " + missing;
        return loaded;
    }
    loaded.handle = handle;
    return loaded;
}

std::string ModuleBesideProgram() {
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return MODULE_FILE;
    // readlink adds no terminator, so the length bounds the string: "/opt/app/host" has its last
    // slash at index 8 and gives "/opt/app/orvane3.ai".
    std::string path(program, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + MODULE_FILE;
}

}  // namespace orvane::hostkit
