/*
 * Loads the engine module with the POSIX dynamic loader and fills a table with the addresses of
 * its exports. LoadModule either returns a complete table or fails with a message. After success
 * the handle is deliberately left open, since closing it could unmap the code the table points to.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "cli/ModuleLoader.h"

namespace orvane::cli {
namespace {

constexpr const char* MODULE_FILE = "orvane3.ai";

// Adds an absent name to `missing` instead of stopping; LoadModule ignores the result and tests
// that list, so one message names all absent exports.
template <typename Function>
bool Find(void* handle, const char* name, Function& function, std::string& missing) {
    void* address = dlsym(handle, name);
    if (address == nullptr) {
        missing += missing.empty() ? name : std::string(", ") + name;
        return false;
    }
    // POSIX guarantees that an object pointer from dlsym converts to a function pointer.
    function = reinterpret_cast<Function>(address);
    return true;
}

}  // namespace

Parsed<ModuleExports> LoadModule(const std::string& path) {
    // A bare file name would make dlopen search the library path; the module is a file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its first call
    // during a game.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* reason = dlerror();
        return Parsed<ModuleExports>::Fail("cannot load the engine module " + path + ": " +
                                           (reason != nullptr ? reason : "unknown reason"));
    }
    ModuleExports exports;
    std::string missing;
    Find(handle, "Initialize", exports.Initialize, missing);
    Find(handle, "SetWindowIcon", exports.SetWindowIcon, missing);
    Find(handle, "UIRestart", exports.UIRestart, missing);
    Find(handle, "UIReverse", exports.UIReverse, missing);
    Find(handle, "UITest", exports.UITest, missing);
    Find(handle, "GetTimer", exports.GetTimer, missing);
    Find(handle, "StartOrvane", exports.StartOrvane, missing);
    Find(handle, "TerminateOrvane", exports.TerminateOrvane, missing);
    Find(handle, "StartMesbox", exports.StartMesbox, missing);
    Find(handle, "MesboxStatus", exports.MesboxStatus, missing);
    if (!missing.empty()) {
        dlclose(handle);
        return Parsed<ModuleExports>::Fail("the engine module " + path + " lacks the exports " +
                                           missing);
    }
    return Parsed<ModuleExports>::Ok(exports);
}

std::string ModuleBesideProgram() {
    char program[PATH_MAX];
    // readlink writes no terminating zero, so the path is built from the returned length.
    // "/opt/orvane/orvane" becomes "/opt/orvane/orvane3.ai".
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    // Without a program path the bare name is returned, which LoadModule looks for in the current
    // directory.
    if (length <= 0) return MODULE_FILE;
    std::string path(program, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + MODULE_FILE;
}

}  // namespace orvane::cli
