// A host that gets things wrong, or a system that refuses the module a thread: every
// export must answer plainly instead of crashing. Each scenario runs in a process of
// its own that never initialized the module before, since the module's state is
// per process and some scenarios leave it crippled.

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

// The host's records, alive for the whole process.
struct HostRecords {
    int8_t board[64];
    ORVANE_THINK_RECORD think;
    char statusText[ORVANE_STATUS_TEXT_BYTES];
    alignas(4) uint8_t windowInfo[64];
};
HostRecords Records;

char BoxText[] = "Refused\tBox";

// One export called as a host would, and the answer it must give.
struct ExportCall {
    const char* name;
    int32_t (*call)(const ModuleFunctions& module);
    int32_t expected;
};

const ExportCall RESTART_REFUSED{"UIRestart()",
                                 [](const ModuleFunctions& m) { return m.UIRestart(); }, 0};
const ExportCall RESTART_WORKS{"UIRestart()",
                               [](const ModuleFunctions& m) { return m.UIRestart(); }, 1};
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

void SetWindowHandle(uint32_t window) {
    std::memcpy(Records.windowInfo + ORVANE_WINDOW_HANDLE_OFFSET, &window, sizeof window);
}

int32_t InitializeWithRecords(const ModuleFunctions& module) {
    SetWindowHandle(HostWindow());
    return module.Initialize(INTERFACE_VERSION, Records.board, &Records.think.side,
                             Records.statusText, Records.windowInfo);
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

// --- A processor without MMX: thinks and boxes have nothing prepared ---

int32_t ThinksAndBoxesAfterTheMmxFailure() {
    const ModuleFunctions* module = Module();
    if (module == nullptr) return MODULE_NOT_LOADED;
    PretendProcessorLacksMmx(true);
    if (InitializeWithRecords(*module) != 1) return SCENARIO_FAILED;
    // The board calls still work; a think or a box would use what was never prepared.
    return Check(*module, {RESTART_WORKS, THINK_REFUSED, NO_THINK_HELD, BOX_REFUSED, NO_BOX_OPEN});
}

TEST(HostFailurePaths, WithoutMmxThinksAndBoxesAreRefused) {
    if (!CanPretendProcessorLacksMmx()) GTEST_SKIP() << "the processor cannot be faked here";
    const ChildOutcome outcome = RunScenario(ThinksAndBoxesAfterTheMmxFailure);
    ASSERT_TRUE(outcome.exited) << "the process crashed or hung\n" << outcome.errorOutput;
    EXPECT_EQ(outcome.exitCode, SCENARIO_PASSED) << outcome.errorOutput;
}

// --- The system refuses the module a thread ---

constexpr int32_t SENTINEL_MOVE = 77;
constexpr int32_t SENTINEL_SCORE = 12345;
constexpr int32_t CANNOT_REFUSE_THREADS = 97;

bool ThinkRecordShowsTheStart() {
    const ORVANE_THINK_RECORD& think = Records.think;
    bool sound = true;
    const auto expect = [&sound](bool holds, const char* what) {
        if (!holds) std::fprintf(stderr, "after a failed start: %s\n", what);
        sound = sound && holds;
    };
    expect(Records.statusText[0] == '\0', "the status text is not empty");
    expect(think.progress == 0, "progress is not 0");
    expect(think.nodeCount == 0, "nodeCount is not 0");
    expect(think.updateTime == think.startTime, "updateTime differs from startTime");
    expect(think.bestMove == SENTINEL_MOVE, "bestMove was changed");
    expect(think.bestScore == SENTINEL_SCORE, "bestScore was changed");
    return sound;
}

int32_t StartsWithoutThreads() {
    const ModuleFunctions* module = Module();
    if (module == nullptr) return MODULE_NOT_LOADED;
    if (InitializeWithRecords(*module) != 0) return SCENARIO_FAILED;
    module->UIRestart();
    Records.think.side = 1;
    Records.think.level = 2000;
    Records.think.bestMove = SENTINEL_MOVE;
    Records.think.bestScore = SENTINEL_SCORE;
    Records.think.progress = 99;
    Records.think.nodeCount = 5;
    std::strcpy(Records.statusText, "STALE");
    if (!MakeThreadCreationFail()) return CANNOT_REFUSE_THREADS;

    if (Check(*module, {THINK_REFUSED}) != SCENARIO_PASSED) return SCENARIO_FAILED;
    if (!ThinkRecordShowsTheStart()) return SCENARIO_FAILED;
    // No think runs, so nothing changes afterwards either.
    SleepMilliseconds(20);
    if (!ThinkRecordShowsTheStart()) return SCENARIO_FAILED;
    return Check(*module, {NO_THINK_HELD, BOX_REFUSED, NO_BOX_OPEN});
}

TEST(HostFailurePaths, WithoutThreadsStartOrvaneAndStartMesboxReturnZero) {
    const ChildOutcome outcome = RunScenario(StartsWithoutThreads);
    ASSERT_TRUE(outcome.exited) << "the process crashed or hung\n" << outcome.errorOutput;
    if (outcome.exitCode == CANNOT_REFUSE_THREADS) {
        GTEST_SKIP() << "thread creation cannot be made to fail here";
    }
    EXPECT_EQ(outcome.exitCode, SCENARIO_PASSED) << outcome.errorOutput;
    EXPECT_EQ(outcome.errorOutput.find("test box:"), std::string::npos) << outcome.errorOutput;
}

}  // namespace
}  // namespace orvane::hosttest
