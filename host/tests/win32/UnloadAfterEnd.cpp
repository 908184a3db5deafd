// A host may unload the module as soon as a think has written its end: the think thread
// may then still be running its last instructions, which must not be module code that is
// gone. Loads, thinks and unloads many times over; a crash or a hang fails the test.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "host/orvane3.h"

namespace {

using InitializeFunction = int32_t(ORVANE_CALL*)(int32_t, int8_t*, int32_t*, char*, void*);
using VoidFunction = int32_t(ORVANE_CALL*)();

template <typename Function>
Function Find(HMODULE module, const char* name) {
    using AnyFunction = void (*)();
    return reinterpret_cast<Function>(
        reinterpret_cast<AnyFunction>(::GetProcAddress(module, name)));
}

std::string ModulePath() {
    char program[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string path(program, length);
    return path.substr(0, path.find_last_of("\\/") + 1) + "orvane3.ai";
}

constexpr int32_t CYCLES = 200;
constexpr DWORD THINK_TIMEOUT_MS = 10000;

TEST(UnloadAfterEnd, TheModuleMayGoAsSoonAsAThinkHasEnded) {
    const std::string path = ModulePath();
    for (int32_t cycle = 0; cycle < CYCLES; ++cycle) {
        HMODULE module = ::LoadLibraryA(path.c_str());
        ASSERT_NE(module, nullptr) << "cannot load " << path;
        const auto initialize = Find<InitializeFunction>(module, "Initialize");
        const auto restart = Find<VoidFunction>(module, "UIRestart");
        const auto start = Find<VoidFunction>(module, "StartOrvane");
        ASSERT_TRUE(initialize != nullptr && restart != nullptr && start != nullptr);

        int8_t board[64] = {};
        ORVANE_THINK_RECORD record{};
        char statusText[ORVANE_STATUS_TEXT_BYTES] = {};
        uint8_t windowInfo[64] = {};
        ASSERT_EQ(initialize(INTERFACE_VERSION, board, reinterpret_cast<int32_t*>(&record),
                             statusText, windowInfo),
                  0);
        restart();
        record.side = 1;
        record.level = 100 + cycle % 3 * 100;  // a think of a few plies that ends by itself
        ASSERT_NE(start(), 0);
        const DWORD began = ::GetTickCount();
        while (std::atomic_ref<int32_t>(record.progress).load(std::memory_order_acquire) !=
               ORVANE_PROGRESS_DONE) {
            ASSERT_LT(::GetTickCount() - began, THINK_TIMEOUT_MS) << "the think did not end";
        }
        // At once, while the think thread may still be leaving.
        ASSERT_NE(::FreeLibrary(module), 0);
    }
}

}  // namespace
