// A host that gets things wrong, or a system that refuses the module a thread: every
// export must answer plainly instead of crashing. Each scenario runs in a process of
// its own that never initialized the module before, since the module's state is
// per process and some scenarios leave it crippled.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/orvane3.h"
#include "host/tests/SubstituteHost.h"

namespace orvane::hosttest {
namespace {

constexpr int32_t CHILD_TIMEOUT_MS = 30000;
constexpr int32_t SCENARIO_PASSED = 0;
constexpr int32_t SCENARIO_FAILED = 1;
constexpr int32_t MODULE_NOT_LOADED = 98;

// The host's records, alive for the whole process.
HostRecords Records;

char BoxText[] = "Refused\tBox";

// One export called as a host would, and the answer it must give.
struct ExportCall {
    const char* name;
    int32_t (*call)(const ModuleExports& module);
    int32_t expected;
};

const ExportCall RESTART_REFUSED{"UIRestart()",
                                 [](const ModuleExports& m) { return m.UIRestart(); }, 0};
const ExportCall RESTART_WORKS{"UIRestart()", [](const ModuleExports& m) { return m.UIRestart(); },
                               1};
const ExportCall TEST_REFUSED{"UITest(19, 1)",
                              [](const ModuleExports& m) { return m.UITest(19, 1); }, 0};
const ExportCall REVERSE_REFUSED{"UIReverse(19, 1)",
                                 [](const ModuleExports& m) { return m.UIReverse(19, 1); }, 0};
const ExportCall ICON_REFUSED{"SetWindowIcon(0)",
                              [](const ModuleExports& m) { return m.SetWindowIcon(0); }, 0};
const ExportCall THINK_REFUSED{"StartOrvane()",
                               [](const ModuleExports& m) { return m.StartOrvane(); }, 0};
const ExportCall NO_THINK_HELD{"TerminateOrvane()",
                               [](const ModuleExports& m) { return m.TerminateOrvane(); }, 0};
const ExportCall BOX_REFUSED{
    "StartMesbox(text)",
    [](const ModuleExports& m) { return static_cast<int32_t>(m.StartMesbox(BoxText) != 0); }, 0};
const ExportCall NULL_BOX_REFUSED{
    "StartMesbox(nullptr)",
    [](const ModuleExports& m) { return static_cast<int32_t>(m.StartMesbox(nullptr) != 0); }, 0};
const ExportCall NO_BOX_OPEN{"MesboxStatus()",
                             [](const ModuleExports& m) { return m.MesboxStatus(); }, 0};

// Runs the calls in order; the first wrong answer is told on standard error.
int32_t Check(const ModuleExports& module, const std::vector<ExportCall>& calls) {
    for (const ExportCall& call : calls) {
        const int32_t answer = call.call(module);
        if (answer != call.expected) {
            std::fprintf(stderr, "%s returned %d, not %d\n", call.name, answer, call.expected);
            return SCENARIO_FAILED;
        }
    }
    return SCENARIO_PASSED;
}

const ModuleExports* Module() {
    std::string error;
    const ModuleExports* module = TheModule(&error);
    if (module == nullptr) std::fprintf(stderr, "%s\n", error.c_str());
    return module;
}

int32_t InitializeWithRecords(const ModuleExports& module) {
    Records.SetWindowHandle(HostWindow());
    return hostkit::InitializeWith(module, Records);
}

// Waits, bounded, until the think has ended (progress 256); false when it did not.
bool ThinkEnds(const ORVANE_THINK_RECORD& think) {
    for (int32_t waited = 0;
         std::atomic_ref<const int32_t>(think.progress).load(std::memory_order_acquire) !=
         ORVANE_PROGRESS_DONE;
         ++waited) {
        if (waited > CHILD_TIMEOUT_MS / 2) return false;
        SleepMilliseconds(1);
    }
    return true;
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
    const ModuleExports* module = Module();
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
    const ModuleExports* module = Module();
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

// A host that hands Initialize some of its records but not all: a think needs the board,
// the think record and the status text, and without any one of them StartOrvane runs
// nothing; the window information is needed only by the icon and the boxes.
struct RecordSet {
    const char* name;
    bool board;
    bool think;
    bool status;
    bool window;
    bool thinks;  // whether a think may start with these
};

void PrintTo(const RecordSet& set, std::ostream* out) {
    *out << set.name;
}

RecordSet ChildRecordSet;

int32_t ThinkWithSomeRecords() {
    const ModuleExports* module = Module();
    if (module == nullptr) return MODULE_NOT_LOADED;
    const RecordSet& set = ChildRecordSet;
    Records.SetWindowHandle(HostWindow());
    Records.board.fill(0);
    Records.board[27] = Records.board[36] = -1;
    Records.board[28] = Records.board[35] = 1;
    Records.think.side = 1;
    Records.think.level = 300;
    Records.think.progress = 99;
    if (module->Initialize(INTERFACE_VERSION, set.board ? Records.board.data() : nullptr,
                           set.think ? &Records.think.side : nullptr,
                           set.status ? Records.statusText : nullptr,
                           set.window ? Records.windowInfo : nullptr) != 0) {
        std::fprintf(stderr, "Initialize did not return 0\n");
        return SCENARIO_FAILED;
    }
    const int32_t started = module->StartOrvane();
    if ((started != 0) != set.thinks) {
        std::fprintf(stderr, "StartOrvane returned %d\n", started);
        return SCENARIO_FAILED;
    }
    if (!set.thinks) {
        SleepMilliseconds(20);
        if (Records.think.progress != 99) {
            std::fprintf(stderr, "a refused think wrote the think record\n");
            return SCENARIO_FAILED;
        }
        return Check(*module, {NO_THINK_HELD});
    }
    if (!ThinkEnds(Records.think)) {
        std::fprintf(stderr, "the think did not end\n");
        return SCENARIO_FAILED;
    }
    module->TerminateOrvane();
    return Check(*module, {NO_THINK_HELD});
}

class SomeRecords : public ::testing::TestWithParam<RecordSet> {};

TEST_P(SomeRecords, ThinkOnlyWithEveryRecordAThinkNeeds) {
    ChildRecordSet = GetParam();
    ExpectScenarioPasses(ThinkWithSomeRecords);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, SomeRecords,
    ::testing::Values(RecordSet{"NoBoard", false, true, true, true, false},
                      RecordSet{"NoThinkRecord", true, false, true, true, false},
                      RecordSet{"NoStatusText", true, true, false, true, false},
                      RecordSet{"OnlyTheThinkRecord", false, true, false, false, false},
                      RecordSet{"NoWindowInformation", true, true, true, false, true},
                      RecordSet{"Every", true, true, true, true, true}),
    [](const ::testing::TestParamInfo<RecordSet>& set) { return std::string(set.param.name); });

// A think record that does not sit on a 4-byte boundary cannot be written field by
// field as whole 32-bit stores: Initialize refuses to keep it and says so, and no think
// is started on it; everything else works.
int32_t ChildRecordOffset = 0;

int32_t InitializeWithARecordAt() {
    const ModuleExports* module = Module();
    if (module == nullptr) return MODULE_NOT_LOADED;
    alignas(8) static uint8_t space[sizeof(ORVANE_THINK_RECORD) + 8];
    int32_t* const record = reinterpret_cast<int32_t*>(space + ChildRecordOffset);
    const bool aligned = ChildRecordOffset % 4 == 0;
    Records.SetWindowHandle(HostWindow());
    const int32_t ready = module->Initialize(INTERFACE_VERSION, Records.board.data(), record,
                                             Records.statusText, Records.windowInfo);
    const int32_t expected = aligned ? ORVANE_READY : ORVANE_MISALIGNED_THINK_RECORD;
    if (ready != expected) {
        std::fprintf(stderr, "Initialize returned %d, not %d\n", ready, expected);
        return SCENARIO_FAILED;
    }
    if (aligned) return SCENARIO_PASSED;
    return Check(*module, {RESTART_WORKS, THINK_REFUSED, NO_THINK_HELD, NO_BOX_OPEN});
}

class ThinkRecordAddress : public ::testing::TestWithParam<int32_t> {};

TEST_P(ThinkRecordAddress, OffABoundaryIsRefusedByInitialize) {
    ChildRecordOffset = GetParam();
    ExpectScenarioPasses(InitializeWithARecordAt);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ThinkRecordAddress, ::testing::Values(1, 2, 3, 4, 6));

// --- A processor without MMX: thinks and boxes have nothing prepared ---

int32_t ThinksAndBoxesAfterTheMmxFailure() {
    const ModuleExports* module = Module();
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

// While the module's own box is up, a host's thread goes on dispatching its messages, and
// what they do may call the module again: the box must not hold what those calls wait for.
std::atomic<int32_t> CallsDuringTheBox{0};

int32_t ExportsCalledWhileTheMmxBoxIsUp() {
    const ModuleExports* module = Module();
    if (module == nullptr) return MODULE_NOT_LOADED;
    PretendProcessorLacksMmx(true);
    DuringEachBox([] {
        const ModuleExports& again = *Module();
        again.TerminateOrvane();
        again.StartOrvane();
        CallsDuringTheBox.fetch_add(1);
    });
    if (InitializeWithRecords(*module) != 1) return SCENARIO_FAILED;
    DuringEachBox(nullptr);
    return CallsDuringTheBox.load() == 1 ? SCENARIO_PASSED : SCENARIO_FAILED;
}

TEST(HostFailurePaths, TheMmxBoxLeavesTheExportsFreeForTheHost) {
    if (!CanPretendProcessorLacksMmx()) GTEST_SKIP() << "the processor cannot be faked here";
    const ChildOutcome outcome = RunScenario(ExportsCalledWhileTheMmxBoxIsUp);
    ASSERT_TRUE(outcome.exited) << "the process crashed or hung\n" << outcome.errorOutput;
    EXPECT_EQ(outcome.exitCode, SCENARIO_PASSED) << outcome.errorOutput;
}

// A host that initializes again and is refused: the records of the Initialize before,
// which this host may have freed, are no longer the module's to think or show a box with.
HostRecords EarlierRecords;

int32_t ThinksAfterAnInitializeThatRefused() {
    const ModuleExports* module = Module();
    if (module == nullptr) return MODULE_NOT_LOADED;
    Records.SetWindowHandle(HostWindow());
    if (module->Initialize(INTERFACE_VERSION, EarlierRecords.board.data(),
                           &EarlierRecords.think.side, EarlierRecords.statusText,
                           Records.windowInfo) != 0) {
        return SCENARIO_FAILED;
    }
    module->UIRestart();
    EarlierRecords.think.side = 1;
    EarlierRecords.think.level = 2000;
    PretendProcessorLacksMmx(true);
    if (InitializeWithRecords(*module) != 1) return SCENARIO_FAILED;
    if (Check(*module, {RESTART_WORKS, THINK_REFUSED, NO_THINK_HELD, BOX_REFUSED, NO_BOX_OPEN}) !=
        SCENARIO_PASSED) {
        module->TerminateOrvane();
        return SCENARIO_FAILED;
    }
    // Once an Initialize succeeds, thinks run again, into the records it was given.
    PretendProcessorLacksMmx(false);
    if (InitializeWithRecords(*module) != 0) return SCENARIO_FAILED;
    Records.think.side = 1;
    Records.think.level = 300;
    if (module->StartOrvane() == 0 || !ThinkEnds(Records.think)) return SCENARIO_FAILED;
    return Check(*module, {NO_THINK_HELD});
}

TEST(HostFailurePaths, AfterARefusedInitializeNothingStartsUntilOneSucceeds) {
    if (!CanPretendProcessorLacksMmx()) GTEST_SKIP() << "the processor cannot be faked here";
    const ChildOutcome outcome = RunScenario(ThinksAfterAnInitializeThatRefused);
    ASSERT_TRUE(outcome.exited) << "the process crashed or hung\n" << outcome.errorOutput;
    EXPECT_EQ(outcome.exitCode, SCENARIO_PASSED) << outcome.errorOutput;
}

// The host's icon hook is the host's code, run as the module changes the class icon, and
// it may call the module again: Initialize must not hold what those calls wait for.
std::atomic<int32_t> CallsDuringTheIconChange{0};

int32_t ExportsCalledFromTheIconHook() {
    const ModuleExports* module = Module();
    if (module == nullptr) return MODULE_NOT_LOADED;
    // The initial position, laid by hand: the board calls need an Initialize first.
    for (const auto& [square, disc] : {std::pair{27, -1}, {28, 1}, {35, 1}, {36, -1}}) {
        Records.board[square] = static_cast<int8_t>(disc);
    }
    Records.think.side = 1;
    Records.think.level = 2000;
    DuringEachIconChange([] {
        const ModuleExports& again = *Module();
        again.TerminateOrvane();
        again.StartOrvane();
        CallsDuringTheIconChange.fetch_add(1);
    });
    const int32_t ready = InitializeWithRecords(*module);
    DuringEachIconChange(nullptr);
    if (ready != 0 || CallsDuringTheIconChange.load() != 1) return SCENARIO_FAILED;
    // The think the hook started runs until it is stopped.
    return Check(*module, {{"TerminateOrvane()",
                            [](const ModuleExports& m) { return m.TerminateOrvane(); }, 1},
                           NO_THINK_HELD});
}

TEST(HostFailurePaths, TheIconHookMayCallTheModule) {
    if (!CanPretendProcessorLacksMmx()) GTEST_SKIP() << "the icon hook cannot be set here";
    ExpectScenarioPasses(ExportsCalledFromTheIconHook);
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
    const ModuleExports* module = Module();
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

// --- The system refuses to lower the think's priority ---

constexpr int32_t CANNOT_REFUSE_PRIORITIES = 96;

// The priority is a wish: the think runs without it, and StartOrvane says that it runs.
int32_t StartsWithoutPriorities() {
    const ModuleExports* module = Module();
    if (module == nullptr) return MODULE_NOT_LOADED;
    if (InitializeWithRecords(*module) != 0) return SCENARIO_FAILED;
    module->UIRestart();
    Records.think.side = 1;
    Records.think.level = 300;
    if (!MakePriorityChangesFail()) return CANNOT_REFUSE_PRIORITIES;
    if (module->StartOrvane() == 0) {
        std::fprintf(stderr, "StartOrvane returned 0 for a think it started\n");
        return SCENARIO_FAILED;
    }
    if (!ThinkEnds(Records.think)) {
        std::fprintf(stderr, "the think did not end\n");
        return SCENARIO_FAILED;
    }
    module->TerminateOrvane();
    return Check(*module, {NO_THINK_HELD});
}

TEST(HostFailurePaths, WithoutPrioritiesStartOrvaneStillReportsTheThinkItRuns) {
    const ChildOutcome outcome = RunScenario(StartsWithoutPriorities);
    ASSERT_TRUE(outcome.exited) << "the process crashed or hung\n" << outcome.errorOutput;
    if (outcome.exitCode == CANNOT_REFUSE_PRIORITIES) {
        GTEST_SKIP() << "priority changes cannot be made to fail here";
    }
    EXPECT_EQ(outcome.exitCode, SCENARIO_PASSED) << outcome.errorOutput;
}

}  // namespace
}  // namespace orvane::hosttest
