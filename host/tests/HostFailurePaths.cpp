// A host that gets things wrong: every export must answer plainly instead of crashing. Each
// scenario runs in a process of its own that never initialized the module before, since the
// module's state is per process and some scenarios leave it crippled.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/orvane3.h"
#include "host/tests/ModuleLoader.h"

namespace orvane::hosttest {
namespace {

constexpr int32_t CHILD_TIMEOUT_MS = 30000;
constexpr int32_t SCENARIO_PASSED = 0;
constexpr int32_t SCENARIO_FAILED = 1;
constexpr int32_t MODULE_NOT_LOADED = 98;

char BoxText[] = "Refused\tBox";

// One export called as a host would, and the answer it must give.
struct ExportCall {
    const char* name;
    int32_t (*call)(const ModuleFunctions& module);
    int32_t expected;
};

const ExportCall RESTART_REFUSED{"UIRestart()",
                                 [](const ModuleFunctions& m) { return m.UIRestart(); }, 0};
const ExportCall TEST_REFUSED{"UITest(19, 1)",
                              [](const ModuleFunctions& m) { return m.UITest(19, 1); }, 0};
const ExportCall REVERSE_REFUSED{"UIReverse(19, 1)",
                                 [](const ModuleFunctions& m) { return m.UIReverse(19, 1); }, 0};
const ExportCall ICON_REFUSED{"SetWindowIcon(0)",
                              [](const ModuleFunctions& m) { return m.SetWindowIcon(0); }, 0};
const ExportCall THINK_REFUSED{"StartOrvane()",
                               [](const ModuleFunctions& m) { return m.StartOrvane(); }, 0};
const ExportCall NO_THINK_HELD{"TerminateOrvane()",
                               [](const ModuleFunctions& m) { return m.TerminateOrvane(); }, 0};
const ExportCall BOX_REFUSED{
    "StartMesbox(text)",
    [](const ModuleFunctions& m) { return static_cast<int32_t>(m.StartMesbox(BoxText) != 0); }, 0};
const ExportCall NULL_BOX_REFUSED{
    "StartMesbox(nullptr)",
    [](const ModuleFunctions& m) { return static_cast<int32_t>(m.StartMesbox(nullptr) != 0); }, 0};
const ExportCall NO_BOX_OPEN{"MesboxStatus()",
                             [](const ModuleFunctions& m) { return m.MesboxStatus(); }, 0};

// Runs the calls in order; the first wrong answer is told on standard error.
int32_t Check(const ModuleFunctions& module, const std::vector<ExportCall>& calls) {
    for (const ExportCall& call : calls) {
        const int32_t answer = call.call(module);
        if (answer != call.expected) {
            std::fprintf(stderr, "%s returned %d, not %d\n", call.name, answer, call.expected);
            return SCENARIO_FAILED;
        }
    }
    return SCENARIO_PASSED;
}

const ModuleFunctions* Module() {
    static ModuleFunctions functions{};
    std::string error;
    if (!LoadModule(&functions, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    return &functions;
}

// A host has its main window before it loads the module. Made here, in the parent, it
// also brings up the window system's own processes before a child needs them, so that
// none of them is started by a child and keeps the child's output open.
ChildOutcome RunScenario(int32_t (*scenario)()) {
    HostWindow();
    return RunInChildProcess(scenario, CHILD_TIMEOUT_MS);
}

void ExpectScenarioPasses(int32_t (*scenario)()) {
    const ChildOutcome outcome = RunScenario(scenario);
    ASSERT_TRUE(outcome.exited) << "the process crashed or hung\n" << outcome.errorOutput;
    EXPECT_EQ(outcome.exitCode, SCENARIO_PASSED) << outcome.errorOutput;
    EXPECT_EQ(outcome.errorOutput.find("test box:"), std::string::npos) << outcome.errorOutput;
}

// --- A host that calls before Initialize, or hands it null addresses ---

int32_t CallsBeforeInitialize() {
    const ModuleFunctions* module = Module();
    if (module == nullptr) return MODULE_NOT_LOADED;
    if (Check(*module, {RESTART_REFUSED, TEST_REFUSED, REVERSE_REFUSED, ICON_REFUSED, THINK_REFUSED,
                        NO_THINK_HELD, BOX_REFUSED, NO_BOX_OPEN}) != SCENARIO_PASSED) {
        return SCENARIO_FAILED;
    }
    if (std::strcmp(BoxText, "Refused\tBox") != 0) {
        std::fprintf(stderr, "a refused box changed the host's text\n");
        return SCENARIO_FAILED;
    }
    return SCENARIO_PASSED;
}

TEST(HostFailurePaths, ExportsCalledBeforeInitializeDoNothingAndReturnZero) {
    ExpectScenarioPasses(CallsBeforeInitialize);
}

int32_t InitializeWithNullAddresses() {
    const ModuleFunctions* module = Module();
    if (module == nullptr) return MODULE_NOT_LOADED;
    if (module->Initialize(INTERFACE_VERSION, nullptr, nullptr, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "Initialize with null addresses did not return 0\n");
        return SCENARIO_FAILED;
    }
    return Check(*module, {RESTART_REFUSED, TEST_REFUSED, REVERSE_REFUSED, ICON_REFUSED,
                           THINK_REFUSED, NO_THINK_HELD, NULL_BOX_REFUSED, NO_BOX_OPEN});
}

TEST(HostFailurePaths, NullRecordAddressesAreRefusedByTheCallsThatNeedThem) {
    ExpectScenarioPasses(InitializeWithNullAddresses);
}

}  // namespace
}  // namespace orvane::hosttest
