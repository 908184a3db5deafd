#pragma once

#include <string>

#include "cli/Parsed.h"
#include "host/orvane3.h"

namespace orvane::cli {

// The ten exports of orvane3.ai, found by name in the loaded file. This is all the host
// program knows of the engine.
struct ModuleExports {
    decltype(&::Initialize) Initialize = nullptr;
    decltype(&::SetWindowIcon) SetWindowIcon = nullptr;
    decltype(&::UIRestart) UIRestart = nullptr;
    decltype(&::UIReverse) UIReverse = nullptr;
    decltype(&::UITest) UITest = nullptr;
    decltype(&::GetTimer) GetTimer = nullptr;
    decltype(&::StartOrvane) StartOrvane = nullptr;
    decltype(&::TerminateOrvane) TerminateOrvane = nullptr;
    decltype(&::StartMesbox) StartMesbox = nullptr;
    decltype(&::MesboxStatus) MesboxStatus = nullptr;
};

// Loads the module file at `path` and looks up the ten exports. The module stays loaded
// until the process ends: it keeps the addresses of the host's records. Each platform
// has its own implementation (dlopen here; LoadLibrary on Windows).
Parsed<ModuleExports> LoadModule(const std::string& path);

// Where the module is looked for when no --module is given: beside the running program.
std::string ModuleBesideProgram();

}  // namespace orvane::cli
