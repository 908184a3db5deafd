// A host may unload the module the moment it is done with it: a think ended (progress
// 256) or stopped (TerminateOrvane returned), a box closed (MesboxStatus 0). A thread
// of the module may then still be running its last instructions, which must not be code
// that is gone. Loads, uses and unloads the module many times over, in each of these
// ways; a crash or a hang fails the test.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "host/orvane3.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#include <time.h>
#endif

namespace {

using InitializeFunction = int32_t(ORVANE_CALL*)(int32_t, int8_t*, int32_t*, char*, void*);
using PlainFunction = int32_t(ORVANE_CALL*)();
using StartMesboxFunction = intptr_t(ORVANE_CALL*)(char*);

// --- The platform's loader, as a host uses it ---

#if defined(_WIN32)
using Library = HMODULE;

std::string ModulePath() {
    char program[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, program, MAX_PATH);
    const std::string path(program, length);
    return path.substr(0, path.find_last_of("\\/") + 1) + "orvane3.ai";
}

Library Open() {
    return ::LoadLibraryA(ModulePath().c_str());
}
void* Find(Library library, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(library, name));
}
bool Close(Library library) {
    return ::FreeLibrary(library) != 0;
}

// Windows unloads the module once the last of its threads has let go of it.
bool CodeStaysAfterClose(const void* /*code*/) {
    return true;
}

// A real box waits for a user, whom this test has not.
constexpr bool BOXES_CLOSE_AT_ONCE = false;

uint32_t Milliseconds() {
    return ::GetTickCount();
}
#else
using Library = void*;

Library Open() {
    return dlopen(ORVANE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
}
void* Find(Library library, const char* name) {
    return dlsym(library, name);
}
bool Close(Library library) {
    return dlclose(library) == 0;
}

// A thread cannot leave the module's code and release the module in one step here, so
// the module stays mapped once loaded: the address of its code still belongs to it.
bool CodeStaysAfterClose(const void* code) {
    Dl_info info{};
    return dladdr(code, &info) != 0;
}

constexpr bool BOXES_CLOSE_AT_ONCE = true;

uint32_t Milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The boxes of this test close at once, as a user who presses OK at once, and quietly.
extern "C" int32_t OrvaneHostMessageBox(uint32_t /*owner*/, const char* /*text*/,
                                        const char* /*caption*/, uint32_t /*flags*/,
                                        int32_t* button) {
    *button = 1;
    return 1;
}
#endif

template <typename Function>
Function Export(Library library, const char* name) {
    using AnyFunction = void (*)();
    return reinterpret_cast<Function>(reinterpret_cast<AnyFunction>(Find(library, name)));
}

// --- How a host ends its use of the module ---

enum class Ending { ThinkEnds, ThinkEndsThenTerminate, TerminateRunningThink, BoxCloses };

struct UnloadCase {
    const char* name;
    Ending ending;
    int32_t cycles;  // fewer where each cycle waits for a thread to end (slow under Wine)
};

void PrintTo(const UnloadCase& unload, std::ostream* out) {
    *out << unload.name;
}

constexpr uint32_t WAIT_MS = 10000;
constexpr int32_t DEEP_LEVEL = 2000;

bool Acquired(int32_t& field, int32_t value) {
    return std::atomic_ref<int32_t>(field).load(std::memory_order_acquire) == value;
}

class UnloadCycles : public ::testing::TestWithParam<UnloadCase> {};

TEST_P(UnloadCycles, TheModuleMayGoTheMomentTheHostIsDone) {
    const Ending ending = GetParam().ending;
    if (ending == Ending::BoxCloses && !BOXES_CLOSE_AT_ONCE) {
        GTEST_SKIP() << "no one here closes a box";
    }
    for (int32_t cycle = 0; cycle < GetParam().cycles; ++cycle) {
        const Library library = Open();
        ASSERT_NE(library, nullptr) << "cannot load the module";
        const auto initialize = Export<InitializeFunction>(library, "Initialize");
        const auto restart = Export<PlainFunction>(library, "UIRestart");
        const auto start = Export<PlainFunction>(library, "StartOrvane");
        const auto terminate = Export<PlainFunction>(library, "TerminateOrvane");
        const auto startMesbox = Export<StartMesboxFunction>(library, "StartMesbox");
        const auto mesboxStatus = Export<PlainFunction>(library, "MesboxStatus");
        const void* const code = Find(library, "StartOrvane");
        ASSERT_TRUE(initialize != nullptr && restart != nullptr && start != nullptr &&
                    terminate != nullptr && startMesbox != nullptr && mesboxStatus != nullptr);

        int8_t board[64] = {};
        ORVANE_THINK_RECORD record{};
        char statusText[ORVANE_STATUS_TEXT_BYTES] = {};
        uint8_t windowInfo[64] = {};
        char boxText[] = "Unload\tCycles";
        ASSERT_EQ(initialize(INTERFACE_VERSION, board, &record.side, statusText, windowInfo),
                  ORVANE_READY);
        restart();
        record.side = 1;
        // A think of one to three plies ends by itself within a millisecond.
        record.level = ending == Ending::TerminateRunningThink ? DEEP_LEVEL : 100 + cycle % 3 * 100;
        const uint32_t began = Milliseconds();
        if (ending == Ending::BoxCloses) {
            ASSERT_NE(startMesbox(boxText), 0);
            while (mesboxStatus() != 0) {
                ASSERT_LT(Milliseconds() - began, WAIT_MS) << "the box did not close";
            }
        } else {
            ASSERT_NE(start(), 0);
            if (ending == Ending::TerminateRunningThink) {
                ASSERT_NE(terminate(), 0);
            } else {
                while (!Acquired(record.progress, ORVANE_PROGRESS_DONE)) {
                    ASSERT_LT(Milliseconds() - began, WAIT_MS) << "the think did not end";
                }
                if (ending == Ending::ThinkEndsThenTerminate) terminate();
            }
        }
        // At once, while the module's thread may still be leaving.
        ASSERT_TRUE(Close(library));
        ASSERT_TRUE(CodeStaysAfterClose(code)) << "cycle " << cycle;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, UnloadCycles,
    ::testing::Values(UnloadCase{"ThinkEnds", Ending::ThinkEnds, 200},
                      UnloadCase{"ThinkEndsThenTerminate", Ending::ThinkEndsThenTerminate, 100},
                      UnloadCase{"TerminateRunningThink", Ending::TerminateRunningThink, 100},
                      UnloadCase{"BoxCloses", Ending::BoxCloses, 100}),
    [](const ::testing::TestParamInfo<UnloadCase>& unload) {
        return std::string(unload.param.name);
    });

}  // namespace
