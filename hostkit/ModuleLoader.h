#pragma once

#include <string>

#include "hostkit/ModuleExports.h"

namespace orvane::hostkit {

// A module file loaded and its exports bound, or why that failed.
struct LoadedModule {
    ModuleExports exports;
    void* handle = nullptr;  // the platform's handle (an HMODULE on Windows); null on failure
    std::string error;       // "cannot load the engine module PATH: REASON", ...

    bool ok() const { return handle != nullptr; }
};

// Loads the module file at `path` (a file, never looked for on the system's search path)
// and looks up the ten exports. A module that lacks one is let go again. Each platform has
// its own implementation (dlopen; LoadLibrary on Windows).
LoadedModule LoadModule(const std::string& path);

// orvane3.ai beside the running program, where a host keeps it.
std::string ModuleBesideProgram();

}  // namespace orvane::hostkit
