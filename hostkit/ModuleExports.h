#pragma once

#include <string>

#include "host/orvane3.h"

namespace orvane::hostkit {

// The ten exports of orvane3.ai, found by name in the loaded file: all that a host knows of
// the engine.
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

// Fills every field of `exports` through `bind(name, field)`, which looks the name up in
// the loaded module, sets the field and says whether it found it. Returns the names not
// found, separated by commas, or "" when all ten are there.
template <typename Bind>
std::string BindExports(ModuleExports& exports, Bind&& bind) {
    std::string missing;
    const auto one = [&](const char* name, auto& field) {
        if (!bind(name, field)) missing += missing.empty() ? name : std::string(", ") + name;
    };
    one("Initialize", exports.Initialize);
    one("SetWindowIcon", exports.SetWindowIcon);
    one("UIRestart", exports.UIRestart);
    one("UIReverse", exports.UIReverse);
    one("UITest", exports.UITest);
    one("GetTimer", exports.GetTimer);
    one("StartOrvane", exports.StartOrvane);
    one("TerminateOrvane", exports.TerminateOrvane);
    one("StartMesbox", exports.StartMesbox);
    one("MesboxStatus", exports.MesboxStatus);
    return missing;
}

}  // namespace orvane::hostkit
