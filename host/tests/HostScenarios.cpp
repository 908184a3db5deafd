// A substitute host: it loads the built module and drives it only through its ten
// exports, with records of its own, as a host game program would.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "host/orvane3.h"
#include "host/tests/SubstituteHost.h"
#include "hostkit/MoveList.h"
#include "hostkit/StatusLabel.h"
#include "testsupport/SourceTree.h"

namespace orvane::hosttest {
namespace {

constexpr int32_t SQUARES = 64;
constexpr int32_t CHILD_TIMEOUT_MS = 30000;
constexpr int32_t THINK_TIMEOUT_MS = 60000;
constexpr int32_t BOX_TIMEOUT_MS = 10000;
constexpr int32_t THREADS_SETTLE_MS = 10000;
constexpr uint32_t MB_ICONINFORMATION = 0x40;

using Board = std::array<int8_t, SQUARES>;

// The host's records, alive for the whole process, as the module requires.
HostRecords Records;

// The module initialized once per process, as a host does at its start.
struct InitializedHost {
    const ModuleExports* module = nullptr;
    std::string error;
    int32_t initializeResult = -1;
    std::vector<uint8_t> iconAfterInitialize;
};

const InitializedHost& TheHost() {
    static const InitializedHost host = [] {
        InitializedHost started;
        started.module = TheModule(&started.error);
        if (started.module != nullptr) {
            Records.SetWindowHandle(HostWindow());
            started.initializeResult = hostkit::InitializeWith(*started.module, Records);
            started.iconAfterInitialize = ClassIconFile(HostWindow());
        }
        return started;
    }();
    return host;
}

std::vector<uint8_t> ReadSourceFile(const std::string& relative) {
    std::ifstream file(orvane::testing::SourcePath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> IconFile(int32_t group) {
    return ReadSourceFile("resources/icon" + std::to_string(group) + ".ico");
}

// Fields of the think record as a host polls them while the think thread writes them.
int32_t Field(int32_t& field) {
    return std::atomic_ref<int32_t>(field).load(std::memory_order_acquire);
}

// The status label as a host reads it while the think may rewrite it.
std::string StatusText() {
    return hostkit::ReadStatusLabel(Records.statusText).value_or("<unsettled>");
}

bool IsPhaseLabel(const std::string& text) {
    if (text.empty() || text == "NoBranch") return true;
    for (const char* prefix : {"STD PS-", "STD LV-", "WLD L-", "EXT L-"}) {
        const std::string start(prefix);
        if (text.size() > start.size() && text.compare(0, start.size(), start) == 0) {
            return text.find_first_not_of("0123456789", start.size()) == std::string::npos;
        }
    }
    return false;
}

Board InitialBoard() {
    Board board{};
    board[27] = board[36] = -1;
    board[28] = board[35] = 1;
    return board;
}

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const InitializedHost& host = TheHost();
        ASSERT_NE(host.module, nullptr) << host.error;
        ASSERT_EQ(host.initializeResult, 0);
        module = host.module;
    }

    // No think, however it ended, wrote past the host's status text.
    void TearDown() override {
        ASSERT_TRUE(Records.StatusGuardIntact()) << "written past the status text";
    }

    std::vector<int32_t> LegalMoves(int32_t side) const {
        std::vector<int32_t> moves;
        for (int32_t square = 0; square < SQUARES; ++square) {
            if (module->UITest(square, side) > 0) moves.push_back(square);
        }
        return moves;
    }

    bool IsLegal(int32_t square, int32_t side) const {
        return square >= 0 && square < SQUARES && module->UITest(square, side) > 0;
    }

    // Milliseconds on the module's clock since `start`, wrap-safe.
    int64_t Since(int32_t start) const {
        return static_cast<uint32_t>(module->GetTimer()) - static_cast<uint32_t>(start);
    }

    // Sets up the host records for a think. Only while no think runs.
    void PrepareThink(const Board& board, int32_t side, int32_t level) {
        Records.board = board;
        Records.think.side = side;
        Records.think.level = level;
    }

    // Waits until the think that reports into `records` has ended (progress 256).
    bool WaitForThinkEnd(int32_t timeoutMilliseconds, HostRecords& records = Records) const {
        const int32_t start = module->GetTimer();
        while (Field(records.think.progress) != ORVANE_PROGRESS_DONE) {
            if (Since(start) > timeoutMilliseconds) return false;
            SleepMilliseconds(1);
        }
        return true;
    }

    // Waits until no box of the module is open (MesboxStatus 0); with `closing`, closes each
    // box held open as it waits, as a user would.
    bool BoxClosesWithin(int32_t timeoutMilliseconds, bool closing = false) const {
        const int32_t start = module->GetTimer();
        while (module->MesboxStatus() != 0) {
            if (Since(start) > timeoutMilliseconds) return false;
            if (closing) CloseOpenBox();
            SleepMilliseconds(1);
        }
        return true;
    }

    // A think to its end: its final record.
    ORVANE_THINK_RECORD ThinkToEnd(const Board& board, int32_t side, int32_t level) {
        PrepareThink(board, side, level);
        EXPECT_NE(module->StartOrvane(), 0);
        EXPECT_TRUE(WaitForThinkEnd(THINK_TIMEOUT_MS)) << "level " << level;
        return Records.think;
    }

    // The threads of the process when no think thread exists: a deep think started and
    // stopped first, so that whatever the first thread of a process brings along (a
    // sanitizer's helper thread) is there already, and the stopped think has been joined.
    int32_t ThreadsWithoutAThink() {
        const Board board = Records.board;
        PrepareThink(InitialBoard(), 1, 2000);
        EXPECT_NE(module->StartOrvane(), 0);
        EXPECT_NE(module->TerminateOrvane(), 0);
        Records.board = board;
        return CountProcessThreads();
    }

    // Waits until the process has no more threads than `count`, and returns how many it has.
    int32_t ThreadsSettledTo(int32_t count) const {
        const int32_t start = module->GetTimer();
        int32_t now = CountProcessThreads();
        while (now > count && Since(start) < THREADS_SETTLE_MS) {
            SleepMilliseconds(1);
            now = CountProcessThreads();
        }
        return now;
    }

    const ModuleExports* module = nullptr;
};

// --- Start-up failures, each in a process of its own because they end or cripple it ---

int32_t ChildInterfaceVersion = 0;
constexpr int32_t RETURNED_FROM_INITIALIZE = 99;

int32_t InitializeWithChildVersion() {
    std::string error;
    const ModuleExports* module = TheModule(&error);
    if (module == nullptr) return 98;
    Records.SetWindowHandle(HostWindow());
    hostkit::InitializeWith(*module, Records, ChildInterfaceVersion);
    return RETURNED_FROM_INITIALIZE;
}

class VersionMismatch : public ::testing::TestWithParam<int32_t> {};

TEST_P(VersionMismatch, ShowsTheVersionBoxAndEndsTheProcessWithCodeOne) {
    ChildInterfaceVersion = GetParam();
    const ChildOutcome outcome = RunInChildProcess(InitializeWithChildVersion, CHILD_TIMEOUT_MS);
    ASSERT_TRUE(outcome.exited) << outcome.errorOutput;
    EXPECT_EQ(outcome.exitCode, 1) << outcome.errorOutput;
    EXPECT_NE(outcome.errorOutput.find(
                  "test box: owner=0x0 flags=0x2030 caption=Orvane 3.00.a08 text=Version error.\n"),
              std::string::npos)
        << outcome.errorOutput;
    EXPECT_EQ(outcome.errorOutput.find("test icon:"), std::string::npos) << outcome.errorOutput;
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionMismatch,
                         ::testing::Values(INTERFACE_VERSION - 1, 0x400A08, 0,
                                           INTERFACE_VERSION + 1, -1));

int32_t InitializeWithoutMmx() {
    std::string error;
    const ModuleExports* module = TheModule(&error);
    if (module == nullptr) return 98;
    PretendProcessorLacksMmx(true);
    Records.SetWindowHandle(HostWindow());
    if (hostkit::InitializeWith(*module, Records, INTERFACE_VERSION) != 1) return 2;
    // The board calls need nothing that Initialize left out.
    Records.board.fill(7);
    if (module->UIRestart() != 1) return 3;
    if (Records.board != InitialBoard()) return 4;
    if (module->UITest(19, 1) != 1 || module->UIReverse(19, 1) != 1) return 5;
    return 0;
}

TEST(MissingMmx, ShowsTheMmxBoxAndReturnsOneWhileTheBoardCallsStillWork) {
    if (!CanPretendProcessorLacksMmx()) GTEST_SKIP() << "the processor cannot be faked here";
    const ChildOutcome outcome = RunInChildProcess(InitializeWithoutMmx, CHILD_TIMEOUT_MS);
    ASSERT_TRUE(outcome.exited) << outcome.errorOutput;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    EXPECT_NE(outcome.errorOutput.find("test box: owner=0x0 flags=0x2030 caption=Orvane 3.00.a08 "
                                       "text=Orvane requires MMX support.\n"),
              std::string::npos)
        << outcome.errorOutput;
    EXPECT_EQ(outcome.errorOutput.find("test icon:"), std::string::npos) << outcome.errorOutput;
}

// --- Start-up and the window icon ---

TEST_F(HostTest, InitializeMakesIcon105TheClassIcon) {
    ASSERT_FALSE(IconFile(105).empty());
    EXPECT_EQ(TheHost().iconAfterInitialize, IconFile(105));
}

struct IconChoice {
    int32_t which;
    int32_t group;
};

void PrintTo(const IconChoice& choice, std::ostream* out) {
    *out << "SetWindowIcon(" << choice.which << ") -> " << choice.group;
}

class WindowIcon : public HostTest, public ::testing::WithParamInterface<IconChoice> {};

TEST_P(WindowIcon, PicksTheGroupByTheLowTwoBits) {
    ASSERT_FALSE(IconFile(GetParam().group).empty());
    EXPECT_NE(module->SetWindowIcon(GetParam().which), 0) << "a previous icon was set";
    EXPECT_EQ(ClassIconFile(HostWindow()), IconFile(GetParam().group));
}

INSTANTIATE_TEST_SUITE_P(Choices, WindowIcon,
                         ::testing::Values(IconChoice{0, 105}, IconChoice{1, 106},
                                           IconChoice{2, 107}, IconChoice{3, 109},
                                           IconChoice{4, 105}, IconChoice{-1, 109},
                                           IconChoice{6, 107}, IconChoice{INT_MIN, 105}));

TEST_F(HostTest, SetWindowIconWithoutAWindowFailsAndChangesNothing) {
    module->SetWindowIcon(1);
    Records.SetWindowHandle(0);
    EXPECT_EQ(module->SetWindowIcon(3), 0);
    Records.SetWindowHandle(HostWindow());
    EXPECT_EQ(ClassIconFile(HostWindow()), IconFile(106));
}

// --- Board calls ---

TEST_F(HostTest, UIRestartSetsTheInitialPosition) {
    Records.board.fill(-1);
    EXPECT_EQ(module->UIRestart(), 1);
    EXPECT_EQ(Records.board, InitialBoard());
}

struct OpeningMoves {
    int32_t side;
    std::vector<int32_t> squares;
};

void PrintTo(const OpeningMoves& opening, std::ostream* out) {
    *out << "side " << opening.side;
}

class Opening : public HostTest, public ::testing::WithParamInterface<OpeningMoves> {};

TEST_P(Opening, EachSideHasFourMovesFlippingOneDisc) {
    module->UIRestart();
    EXPECT_EQ(LegalMoves(GetParam().side), GetParam().squares);
    for (int32_t square : GetParam().squares)
        EXPECT_EQ(module->UITest(square, GetParam().side), 1);
}

INSTANTIATE_TEST_SUITE_P(Sides, Opening,
                         ::testing::Values(OpeningMoves{1, {19, 26, 37, 44}},
                                           OpeningMoves{-1, {20, 29, 34, 43}}));

// Over positions of random games: UITest answers what UIReverse would do and leaves the
// board byte for byte as it was; UIReverse changes nothing when it answers 0.
TEST_F(HostTest, UITestAnswersAsUIReverseAndLeavesTheBoard) {
    std::mt19937 random(20240613);
    for (int32_t game = 0; game < 20; ++game) {
        module->UIRestart();
        int32_t side = 1;
        for (int32_t ply = 0; ply < 70; ++ply) {
            const Board position = Records.board;
            for (int32_t square = 0; square < SQUARES; ++square) {
                for (int32_t mover : {1, -1}) {
                    const int32_t tested = module->UITest(square, mover);
                    ASSERT_EQ(Records.board, position) << "UITest changed the board";
                    const int32_t reversed = module->UIReverse(square, mover);
                    ASSERT_EQ(reversed, tested) << "square " << square << " side " << mover;
                    if (reversed == 0) {
                        ASSERT_EQ(Records.board, position);
                    } else {
                        ASSERT_EQ(Records.board[square], mover);
                    }
                    Records.board = position;
                }
            }
            std::vector<int32_t> moves = LegalMoves(side);
            if (moves.empty()) {
                side = -side;
                if (LegalMoves(side).empty()) break;
                continue;
            }
            module->UIReverse(moves[random() % moves.size()], side);
            side = -side;
        }
    }
}

TEST_F(HostTest, OccupiedSquaresGiveZeroWhoeverOwnsThem) {
    module->UIRestart();
    const Board initial = Records.board;
    for (int32_t square : {27, 28, 35, 36}) {
        for (int32_t side : {1, -1}) {
            EXPECT_EQ(module->UITest(square, side), 0);
            EXPECT_EQ(module->UIReverse(square, side), 0);
            EXPECT_EQ(Records.board, initial);
        }
    }
}

TEST_F(HostTest, AnIllegalMoveOnAnEmptySquareLeavesItEmpty) {
    module->UIRestart();
    EXPECT_EQ(module->UIReverse(0, 1), 0);
    EXPECT_EQ(module->UIReverse(18, 1), 0);
    EXPECT_EQ(Records.board, InitialBoard());
}

// A board from 64 characters a1..h8: X Black, O White, - empty.
Board BoardOf(const char* squares) {
    Board board{};
    for (int32_t square = 0; square < SQUARES; ++square)
        board[square] = squares[square] == 'X' ? 1 : squares[square] == 'O' ? -1 : 0;
    return board;
}

// White to move has none; Black has moves. And a board where neither side can move.
const Board WHITE_MUST_PASS =
    BoardOf("--OOOXXX---O--O-XOOOOOOOXXOOOOOOXOXOOOOO-OXOOOOOOOXXOOOO-XXXXX-O");
const Board NOBODY_MOVES =
    BoardOf("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX--");

// The host kit's rule for a move of a list: a square after a pass the list left out is the
// other side's; a side named by the list must be the one that moves; nothing follows the
// end. A refused move leaves the position as it was.
TEST_F(HostTest, AListedMoveTakesThePassTheListLeavesOut) {
    Records.board = WHITE_MUST_PASS;
    const std::vector<int32_t> blackMoves = LegalMoves(1);
    ASSERT_TRUE(LegalMoves(-1).empty());
    ASSERT_FALSE(blackMoves.empty());
    const int32_t blackMove = blackMoves.front();
    const int32_t occupied = 2;  // c1, White's
    ASSERT_NE(WHITE_MUST_PASS[occupied], 0);
    Records.board = InitialBoard();
    const int32_t blackOpening = LegalMoves(1).front();
    using hostkit::MoveFault;
    struct Case {
        Board board;
        int32_t toMove;
        int32_t move;
        int32_t listedSide;
        MoveFault fault;
        int32_t mover;
        bool passImplied;
    };
    const std::vector<Case> cases = {
        {WHITE_MUST_PASS, -1, blackMove, 0, MoveFault::None, 1, true},
        {WHITE_MUST_PASS, -1, blackMove, 1, MoveFault::None, 1, true},
        {WHITE_MUST_PASS, -1, hostkit::PASS_MOVE, 0, MoveFault::None, -1, false},
        {WHITE_MUST_PASS, -1, blackMove, -1, MoveFault::Illegal, -1, false},
        {WHITE_MUST_PASS, -1, occupied, 0, MoveFault::Illegal, 1, false},
        {WHITE_MUST_PASS, 1, hostkit::PASS_MOVE, 0, MoveFault::PassWithLegalMove, 1, false},
        {InitialBoard(), 1, blackOpening, -1, MoveFault::WrongSide, -1, false},
        {InitialBoard(), 1, hostkit::PASS_MOVE, -1, MoveFault::WrongSide, -1, false},
        {NOBODY_MOVES, 1, 62, 0, MoveFault::AfterGameEnd, 1, false},
        {NOBODY_MOVES, -1, hostkit::PASS_MOVE, 0, MoveFault::AfterGameEnd, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "move " << c.move << " for " << c.listedSide << ", "
                                          << c.toMove << " to move");
        hostkit::BoardAndSide at{c.board, c.toMove};
        const hostkit::ListedMoveOutcome played =
            hostkit::PlayListedMove(*module, Records, at, c.move, c.listedSide);
        EXPECT_EQ(played.fault, c.fault);
        EXPECT_EQ(played.mover, c.mover);
        EXPECT_EQ(played.passImplied, c.passImplied);
        if (c.fault != MoveFault::None) {
            EXPECT_EQ(at.board, c.board);
            EXPECT_EQ(at.side, c.toMove);
        } else {
            EXPECT_EQ(at.side, -c.mover);
            EXPECT_EQ(at.board == c.board, c.move == hostkit::PASS_MOVE);
        }
    }
}

struct BadMove {
    int32_t square;
    int32_t side;
};

void PrintTo(const BadMove& move, std::ostream* out) {
    *out << "square " << move.square << " side " << move.side;
}

class OutOfRange : public HostTest, public ::testing::WithParamInterface<BadMove> {};

// Squares off the board and sides other than +1 and -1 are illegal moves that touch
// nothing, also where the square's number would be legal for a real side.
TEST_P(OutOfRange, GivesZeroAndTouchesNothing) {
    module->UIRestart();
    const Board initial = Records.board;
    EXPECT_EQ(module->UITest(GetParam().square, GetParam().side), 0);
    EXPECT_EQ(module->UIReverse(GetParam().square, GetParam().side), 0);
    EXPECT_EQ(Records.board, initial);
}

INSTANTIATE_TEST_SUITE_P(Arguments, OutOfRange,
                         ::testing::Values(BadMove{-1, 1}, BadMove{64, 1}, BadMove{1000, -1},
                                           BadMove{INT_MIN, 1}, BadMove{INT_MAX, -1},
                                           BadMove{19, 0}, BadMove{19, 2}, BadMove{20, -2},
                                           BadMove{19, 127}, BadMove{44, INT_MIN},
                                           BadMove{26, 257}));

TEST_F(HostTest, GetTimerCountsMilliseconds) {
    const int32_t before = module->GetTimer();
    SleepMilliseconds(200);
    const int64_t elapsed = Since(before);
    EXPECT_GE(elapsed, 190);
    EXPECT_LT(elapsed, 5000);
}

// --- Thinks ---

constexpr int32_t SENTINEL_MOVE = 77;
constexpr int32_t SENTINEL_SCORE = 12345;

TEST_F(HostTest, AThinkRunsToItsEndWithALegalMove) {
    const ORVANE_THINK_RECORD result = ThinkToEnd(InitialBoard(), 1, 300);
    EXPECT_EQ(result.progress, ORVANE_PROGRESS_DONE);
    EXPECT_TRUE(IsLegal(result.bestMove, 1)) << result.bestMove;
    EXPECT_NE(result.bestScore, NO_MOVES);
    EXPECT_GT(result.nodeCount, 0);
    EXPECT_EQ(StatusText(), "STD LV-3");
    EXPECT_LE(static_cast<uint32_t>(result.updateTime - result.startTime), 60000u);
    // The thread has released its handle, or hands it over now; then there is none.
    module->TerminateOrvane();
    EXPECT_EQ(module->TerminateOrvane(), 0);
}

// A think that ends by itself lets go of its own thread: once that thread is gone,
// there is nothing left for TerminateOrvane to stop.
TEST_F(HostTest, AThinkThatEndsByItselfReleasesItsOwnThread) {
    const int32_t threadsBefore = ThreadsWithoutAThink();
    const ORVANE_THINK_RECORD result = ThinkToEnd(InitialBoard(), 1, 300);
    ASSERT_EQ(result.progress, ORVANE_PROGRESS_DONE);
    ASSERT_EQ(ThreadsSettledTo(threadsBefore), threadsBefore);
    EXPECT_EQ(module->TerminateOrvane(), 0);
}

TEST_F(HostTest, TerminateAtOnceStopsADeepThinkThatThenWritesNothing) {
    PrepareThink(InitialBoard(), 1, 2000);
    Records.think.bestMove = SENTINEL_MOVE;
    Records.think.bestScore = SENTINEL_SCORE;
    ASSERT_NE(module->StartOrvane(), 0);
    EXPECT_NE(module->TerminateOrvane(), 0);
    const ORVANE_THINK_RECORD stopped = Records.think;
    // Only the first report's progress is possible before the last iteration: 255 / 6.
    EXPECT_TRUE(stopped.progress == 0 || stopped.progress == 42) << stopped.progress;
    EXPECT_TRUE(stopped.bestMove == SENTINEL_MOVE || IsLegal(stopped.bestMove, 1))
        << stopped.bestMove;
    if (stopped.bestMove == SENTINEL_MOVE) {
        EXPECT_EQ(stopped.bestScore, SENTINEL_SCORE);
    }
    EXPECT_EQ(module->TerminateOrvane(), 0);
    const std::string label = StatusText();
    SleepMilliseconds(20);
    EXPECT_EQ(std::memcmp(&Records.think, &stopped, sizeof stopped), 0);
    EXPECT_EQ(StatusText(), label);
}

// A side in the think record that is neither +1 nor -1 is refused as a think that
// cannot be started: StartOrvane's resets are done, the last result stays, no think runs.
class ThinkForNoSide : public HostTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ThinkForNoSide, IsRefused) {
    PrepareThink(InitialBoard(), GetParam(), 305);
    Records.think.bestMove = SENTINEL_MOVE;
    Records.think.bestScore = SENTINEL_SCORE;
    Records.think.progress = 99;
    Records.think.nodeCount = 5;
    std::strcpy(Records.statusText, "STALE");
    EXPECT_EQ(module->StartOrvane(), 0);
    SleepMilliseconds(20);
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(Records.think.progress, 0);
    EXPECT_EQ(Records.think.nodeCount, 0);
    EXPECT_EQ(Records.think.updateTime, Records.think.startTime);
    EXPECT_EQ(Records.think.bestMove, SENTINEL_MOVE);
    EXPECT_EQ(Records.think.bestScore, SENTINEL_SCORE);
    EXPECT_EQ(Records.board, InitialBoard());
    EXPECT_EQ(module->TerminateOrvane(), 0);
}

// 257 and -255 are +1 and -1 in a byte, which a board square would hold.
INSTANTIATE_TEST_SUITE_P(Sides, ThinkForNoSide,
                         ::testing::Values(0, 2, -2, 127, 257, -255, INT_MIN, INT_MAX));

// A board square that is neither a disc nor empty is refused the same way.
class ThinkOnNoBoard : public HostTest, public ::testing::WithParamInterface<int8_t> {};

TEST_P(ThinkOnNoBoard, IsRefused) {
    Board board = InitialBoard();
    board[63] = GetParam();
    PrepareThink(board, 1, 305);
    Records.think.bestMove = SENTINEL_MOVE;
    Records.think.bestScore = SENTINEL_SCORE;
    EXPECT_EQ(module->StartOrvane(), 0);
    SleepMilliseconds(20);
    EXPECT_EQ(Records.think.progress, 0);
    EXPECT_EQ(Records.think.nodeCount, 0);
    EXPECT_EQ(Records.think.bestMove, SENTINEL_MOVE);
    EXPECT_EQ(Records.think.bestScore, SENTINEL_SCORE);
    EXPECT_EQ(Records.board, board);
    EXPECT_EQ(module->TerminateOrvane(), 0);
}

INSTANTIATE_TEST_SUITE_P(Squares, ThinkOnNoBoard, ::testing::Values(2, -2, 127, -128));

TEST_F(HostTest, TerminateWithoutAThinkReturnsZero) {
    EXPECT_EQ(module->TerminateOrvane(), 0);
    EXPECT_EQ(module->TerminateOrvane(), 0);
}

TEST_F(HostTest, ASingleLegalMoveEndsAtOnceWithNoBranch) {
    Board board{};
    board[0] = 1;
    board[1] = -1;  // +1 can only play square 2
    const ORVANE_THINK_RECORD result = ThinkToEnd(board, 1, 605);
    EXPECT_EQ(StatusText(), "NoBranch");
    EXPECT_EQ(result.bestMove, 2);
    EXPECT_EQ(result.bestScore, NO_MOVES);
    EXPECT_EQ(result.nodeCount, 0);
}

// Level 5 searches nothing with 60 empty squares, so the think leaves StartOrvane's
// resets in place: the label stays empty and no move is counted.
TEST_F(HostTest, StartOrvaneResetsTheRecordsForTheNewThink) {
    PrepareThink(InitialBoard(), -1, 5);
    std::strcpy(Records.statusText, "STALE");
    Records.think.progress = 99;
    Records.think.nodeCount = 12345;
    Records.think.startTime = Records.think.updateTime = 0;
    const int32_t before = module->GetTimer();
    const ORVANE_THINK_RECORD result = ThinkToEnd(InitialBoard(), -1, 5);
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(result.nodeCount, 0);
    EXPECT_LE(static_cast<uint32_t>(result.startTime - before), 60000u);
    EXPECT_LE(static_cast<uint32_t>(result.updateTime - result.startTime), 60000u);
    EXPECT_TRUE(IsLegal(result.bestMove, -1));
    EXPECT_EQ(result.bestScore, NO_MOVES);
}

// A host that starts a think while one runs gets the running one stopped first.
TEST_F(HostTest, StartOrvaneWhileAThinkRunsStopsThatThink) {
    const int32_t threadsBefore = ThreadsWithoutAThink();
    PrepareThink(InitialBoard(), 1, 2000);
    ASSERT_NE(module->StartOrvane(), 0);
    std::atomic_ref<int32_t>(Records.think.level).store(200);
    ASSERT_NE(module->StartOrvane(), 0);
    ASSERT_TRUE(WaitForThinkEnd(THINK_TIMEOUT_MS));
    EXPECT_EQ(StatusText(), "STD LV-2");
    EXPECT_TRUE(IsLegal(Records.think.bestMove, 1));
    module->TerminateOrvane();
    EXPECT_EQ(ThreadsSettledTo(threadsBefore), threadsBefore);
}

// A position of a random game with `empties` empty squares where the side to move has a
// choice of moves, played through the exports.
struct EndgamePosition {
    Board board;
    int32_t side;
};

class ThinkStress : public HostTest {
  protected:
    EndgamePosition FindEndgame(int32_t empties, uint32_t seed) {
        std::mt19937 random(seed);
        for (int32_t attempt = 0; attempt < 1000; ++attempt) {
            module->UIRestart();
            int32_t side = 1;
            int32_t empty = 60;
            while (empty > empties) {
                std::vector<int32_t> moves = LegalMoves(side);
                if (moves.empty()) {
                    side = -side;
                    if (LegalMoves(side).empty()) break;
                    continue;
                }
                module->UIReverse(moves[random() % moves.size()], side);
                side = -side;
                --empty;
            }
            if (empty == empties && LegalMoves(side).size() >= 2) return {Records.board, side};
        }
        ADD_FAILURE() << "no position with " << empties << " empty squares";
        return {InitialBoard(), 1};
    }
};

// Thousands of thinks stopped at random moments, while the host polls every field, mixed
// with thinks that end by themselves, some just as they are stopped. An exact solve has
// one best score whatever the shuffle, so every finished solve must give the score of
// the first one; no thread and no handle may be left behind.
TEST_F(ThinkStress, StopsAtRandomMomentsLeaveNothingBehind) {
    constexpr int32_t EXACT_LEVEL = 12;  // no midgame; exact solve from 10 empty squares
    constexpr int32_t DEEP_LEVEL = 2000;
    constexpr int32_t QUICK_LEVEL = 100;  // four evaluations: over within microseconds
    constexpr int32_t CYCLES = 2000;
    const EndgamePosition endgame = FindEndgame(10, 7);
    const int32_t threadsBefore = ThreadsWithoutAThink();
    const ORVANE_THINK_RECORD reference = ThinkToEnd(endgame.board, endgame.side, EXACT_LEVEL);
    ASSERT_EQ(StatusText(), "EXT L-10");
    const int32_t exactScore = reference.bestScore;

    std::mt19937 random(99);
    int32_t stopped = 0;
    int32_t finished = 0;
    for (int32_t cycle = 0; cycle < CYCLES; ++cycle) {
        const uint32_t kind = random() % 3;
        const bool solve = kind == 0;
        if (solve) {
            PrepareThink(endgame.board, endgame.side, EXACT_LEVEL);
        } else {
            PrepareThink(InitialBoard(), 1, kind == 1 ? DEEP_LEVEL : QUICK_LEVEL);
        }
        ASSERT_NE(module->StartOrvane(), 0) << "cycle " << cycle;
        const bool waitForEnd = solve && random() % 8 == 0;
        const uint32_t polls = waitForEnd ? UINT32_MAX : random() % 400;
        const int32_t start = module->GetTimer();
        for (uint32_t poll = 0; poll < polls; ++poll) {
            const int32_t progress = Field(Records.think.progress);
            ASSERT_GE(progress, 0);
            ASSERT_LE(progress, ORVANE_PROGRESS_DONE);
            const int32_t bestMove = Field(Records.think.bestMove);
            ASSERT_TRUE(bestMove >= -1 && bestMove < SQUARES) << bestMove;
            Field(Records.think.bestScore);
            Field(Records.think.startTime);
            Field(Records.think.updateTime);
            Field(Records.think.nodeCount);
            ASSERT_TRUE(IsPhaseLabel(StatusText())) << StatusText();
            if (progress == ORVANE_PROGRESS_DONE) break;
            ASSERT_LT(Since(start), THINK_TIMEOUT_MS);
        }
        const int32_t terminated = module->TerminateOrvane();
        const int32_t progress = Field(Records.think.progress);
        if (terminated == 0) {
            ASSERT_EQ(progress, ORVANE_PROGRESS_DONE) << "only an ended think has no thread";
        }
        if (progress == ORVANE_PROGRESS_DONE) {
            ++finished;
            if (solve) {
                ASSERT_EQ(Records.think.bestScore, exactScore) << "cycle " << cycle;
            } else {
                ASSERT_TRUE(IsLegal(Records.think.bestMove, 1)) << "cycle " << cycle;
            }
        } else {
            ++stopped;
        }
        ASSERT_EQ(module->TerminateOrvane(), 0);
        if (cycle % 200 == 0) {
            const ORVANE_THINK_RECORD after = Records.think;
            SleepMilliseconds(2);
            ASSERT_EQ(std::memcmp(&Records.think, &after, sizeof after), 0) << "cycle " << cycle;
        }
    }
    EXPECT_GT(stopped, 0);
    EXPECT_GT(finished, 0);
    const ORVANE_THINK_RECORD last = ThinkToEnd(endgame.board, endgame.side, EXACT_LEVEL);
    EXPECT_EQ(last.bestScore, exactScore);
    module->TerminateOrvane();
    EXPECT_EQ(ThreadsSettledTo(threadsBefore), threadsBefore);
}

// --- Hosts that call the exports from several threads at once ---

// Every field of the think record, each read as one whole field, as a host polls them.
ORVANE_THINK_RECORD ThinkRecordNow() {
    ORVANE_THINK_RECORD now;
    now.side = Field(Records.think.side);
    now.level = Field(Records.think.level);
    now.bestMove = Field(Records.think.bestMove);
    now.bestScore = Field(Records.think.bestScore);
    now.startTime = Field(Records.think.startTime);
    now.updateTime = Field(Records.think.updateTime);
    now.nodeCount = Field(Records.think.nodeCount);
    now.progress = Field(Records.think.progress);
    return now;
}

constexpr int32_t RACING_THREADS = 4;
constexpr int32_t DEEP_LEVEL = 2000;
constexpr int32_t QUICK_LEVEL = 100;

// Starts from several threads at once run one after another, each stopping the think
// before it, so that one think at a time has the search state: every start reports a
// think, exactly one is left to stop, and a quick one runs to its end with a legal move.
TEST_F(HostTest, StartsFromSeveralThreadsAtOnceRunOneThinkAtATime) {
    constexpr int32_t ROUNDS = 40;
    const int32_t threadsBefore = ThreadsWithoutAThink();
    for (int32_t round = 0; round < ROUNDS; ++round) {
        const bool deep = round % 2 == 0;
        PrepareThink(InitialBoard(), 1, deep ? DEEP_LEVEL : QUICK_LEVEL);
        std::atomic<int32_t> started{0};
        RunAtOnce(RACING_THREADS, [&](int32_t) {
            if (module->StartOrvane() != 0) started.fetch_add(1);
        });
        EXPECT_EQ(started.load(), RACING_THREADS) << "round " << round;
        if (deep) {
            EXPECT_NE(module->TerminateOrvane(), 0) << "round " << round;
        } else {
            ASSERT_TRUE(WaitForThinkEnd(THINK_TIMEOUT_MS)) << "round " << round;
            EXPECT_TRUE(IsLegal(Records.think.bestMove, 1)) << "round " << round;
            EXPECT_EQ(StatusText(), "STD LV-1");
        }
        EXPECT_EQ(module->TerminateOrvane(), 0) << "round " << round;
    }
    EXPECT_EQ(ThreadsSettledTo(threadsBefore), threadsBefore);
}

// Two threads stop a think at once: whichever finds the think already taken by the other
// still returns only once it has stopped, so a host may write its board and records the
// moment its TerminateOrvane returns. Each stopper notes the record as it returns; the
// think wrote nothing after that.
TEST_F(HostTest, StopsFromTwoThreadsAtOnceReturnOnlyOnceTheThinkHasStopped) {
    constexpr int32_t CYCLES = 200;
    constexpr int32_t STOPPERS = 2;
    for (int32_t cycle = 0; cycle < CYCLES; ++cycle) {
        PrepareThink(InitialBoard(), 1, DEEP_LEVEL);
        Records.think.bestMove = SENTINEL_MOVE;
        Records.think.bestScore = SENTINEL_SCORE;
        ASSERT_NE(module->StartOrvane(), 0);
        std::array<int32_t, STOPPERS> results{};
        std::array<ORVANE_THINK_RECORD, STOPPERS> seen{};
        RunAtOnce(STOPPERS, [&](int32_t index) {
            results[index] = module->TerminateOrvane();
            seen[index] = ThinkRecordNow();
            // The host takes its board back: a square the think would read if it still ran.
            Records.board[index] = 0;
        });
        EXPECT_EQ((results[0] != 0) + (results[1] != 0), 1) << "cycle " << cycle;
        for (const ORVANE_THINK_RECORD& record : seen) {
            ASSERT_EQ(std::memcmp(&record, &Records.think, sizeof record), 0)
                << "the think wrote after a TerminateOrvane returned, cycle " << cycle;
        }
    }
}

// Boxes asked for from several threads at once: exactly one opens and the others are
// refused, round after round; when each has closed, the module holds nothing more for
// it, so thinks and boxes still start afterwards.
TEST_F(HostTest, BoxesAskedForFromSeveralThreadsAtOnceOpenOneAtATime) {
    constexpr int32_t ROUNDS = 10;
    constexpr size_t TEXT_BYTES = 16;
    Records.SetWindowHandle(HostWindow());
    TakeShownBoxes();
    HoldBoxesOpen(true);
    for (int32_t round = 0; round < ROUNDS; ++round) {
        std::array<std::array<char, TEXT_BYTES>, RACING_THREADS> texts{};
        for (auto& text : texts)
            std::memcpy(text.data(), "Racing\tBoxes", sizeof "Racing\tBoxes");
        std::atomic<int32_t> opened{0};
        RunAtOnce(RACING_THREADS, [&](int32_t index) {
            if (module->StartMesbox(texts[index].data()) != 0) opened.fetch_add(1);
        });
        EXPECT_EQ(opened.load(), 1) << "round " << round;
        EXPECT_EQ(module->MesboxStatus(), 1);
        ASSERT_TRUE(WaitForOpenBox(BOX_TIMEOUT_MS)) << "round " << round;
        ASSERT_TRUE(BoxClosesWithin(BOX_TIMEOUT_MS, true)) << "a box stays open, round " << round;
        EXPECT_EQ(TakeShownBoxes().size(), 1u) << "round " << round;
    }
    HoldBoxesOpen(false);
    const ORVANE_THINK_RECORD result = ThinkToEnd(InitialBoard(), 1, QUICK_LEVEL);
    EXPECT_TRUE(IsLegal(result.bestMove, 1));
    char text[] = "After\tRacing";
    ASSERT_NE(module->StartMesbox(text), 0);
    ASSERT_TRUE(BoxClosesWithin(BOX_TIMEOUT_MS));
    EXPECT_EQ(TakeShownBoxes().size(), 1u);
}

// A host that calls Initialize again while a think runs, here with records of another
// set: the think is stopped first, so no search runs on records or tables that change
// under it; later thinks report into the records of the last Initialize only.
TEST_F(HostTest, InitializeWhileAThinkRunsStopsTheThinkFirst) {
    static HostRecords other;
    other.SetWindowHandle(HostWindow());
    other.board = InitialBoard();
    other.think.side = -1;
    other.think.level = 300;

    PrepareThink(InitialBoard(), 1, DEEP_LEVEL);
    ASSERT_NE(module->StartOrvane(), 0);
    ASSERT_EQ(hostkit::InitializeWith(*module, other), 0);
    const ORVANE_THINK_RECORD stopped = ThinkRecordNow();
    EXPECT_EQ(module->TerminateOrvane(), 0) << "the think still ran";

    ASSERT_NE(module->StartOrvane(), 0);
    ASSERT_TRUE(WaitForThinkEnd(THINK_TIMEOUT_MS, other));
    EXPECT_TRUE(IsLegal(other.think.bestMove, -1)) << other.think.bestMove;
    EXPECT_STREQ(other.statusText, "STD LV-3");
    module->TerminateOrvane();
    EXPECT_EQ(std::memcmp(&Records.think, &stopped, sizeof stopped), 0);

    ASSERT_EQ(hostkit::InitializeWith(*module, Records, INTERFACE_VERSION), 0);
    const ORVANE_THINK_RECORD again = ThinkToEnd(InitialBoard(), 1, QUICK_LEVEL);
    EXPECT_TRUE(IsLegal(again.bestMove, 1));
    EXPECT_EQ(other.think.progress, ORVANE_PROGRESS_DONE);
}

// Whole games from the initial position, each move chosen by a think: every reported
// move is legal, a side without moves passes, and the game ends.
class SelfPlay : public HostTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(SelfPlay, GamesEndWithOnlyLegalMoves) {
    module->UIRestart();
    int32_t side = 1;
    int32_t passesInARow = 0;
    int32_t moves = 0;
    for (int32_t turn = 0; turn < 130 && passesInARow < 2; ++turn) {
        if (LegalMoves(side).empty()) {
            ++passesInARow;
            side = -side;
            continue;
        }
        passesInARow = 0;
        Records.think.side = side;
        Records.think.level = GetParam();
        ASSERT_NE(module->StartOrvane(), 0);
        ASSERT_TRUE(WaitForThinkEnd(THINK_TIMEOUT_MS)) << "move " << moves;
        const int32_t move = Records.think.bestMove;
        ASSERT_GT(module->UITest(move, side), 0) << "move " << moves << " square " << move;
        ASSERT_GT(module->UIReverse(move, side), 0);
        ++moves;
        side = -side;
    }
    EXPECT_EQ(passesInARow, 2) << "the game did not end";
    int32_t discs = 0;
    for (int8_t square : Records.board)
        discs += square != 0;
    EXPECT_EQ(discs, 4 + moves);
}

INSTANTIATE_TEST_SUITE_P(Levels, SelfPlay, ::testing::Values(100, 203, 305, 408));

// --- Message boxes ---

struct BoxText {
    const char* name;
    std::vector<char> buffer;  // as the host lays it out, zeros included
    std::string message;
    std::string caption;
    std::vector<char> bufferAfter;
};

void PrintTo(const BoxText& box, std::ostream* out) {
    *out << box.name;
}

std::vector<char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class MessageBox : public HostTest, public ::testing::WithParamInterface<BoxText> {};

TEST_P(MessageBox, SplitsTheTextAtTheFirstTab) {
    const BoxText& box = GetParam();
    std::vector<char> buffer = box.buffer;
    TakeShownBoxes();
    Records.SetWindowHandle(HostWindow());
    ASSERT_NE(module->StartMesbox(buffer.data()), 0);
    ASSERT_TRUE(BoxClosesWithin(BOX_TIMEOUT_MS));
    const std::vector<ShownBox> shown = TakeShownBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, box.message);
    EXPECT_EQ(shown[0].caption, box.caption);
    EXPECT_EQ(shown[0].owner, HostWindow());
    EXPECT_EQ(shown[0].flags, MB_ICONINFORMATION);
    EXPECT_EQ(buffer, box.bufferAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBox,
    ::testing::Values(
        BoxText{"MessageTabCaption", Bytes(std::string("Hello\tTitle\0", 12)), "Hello", "Title",
                Bytes(std::string("Hello\0Title\0", 12))},
        BoxText{"OnlyTheFirstTabSplits", Bytes(std::string("a\tb\tc\0", 6)), "a", "b\tc",
                Bytes(std::string("a\0b\tc\0", 6))},
        BoxText{"LeadingTabGivesAnEmptyMessage", Bytes(std::string("\tTitle\0", 7)), "", "Title",
                Bytes(std::string("\0Title\0", 7))},
        BoxText{"TrailingTabGivesAnEmptyCaption", Bytes(std::string("Hello\t\0", 7)), "Hello", "",
                Bytes(std::string("Hello\0\0", 7))},
        BoxText{"NoTabTakesTheStringAfterTheZero", Bytes(std::string("Hello\0Title\0", 12)),
                "Hello", "Title", Bytes(std::string("Hello\0Title\0", 12))},
        BoxText{"NoTabAndASecondZeroGivesAnEmptyCaption", Bytes(std::string("Hello\0\0", 7)),
                "Hello", "", Bytes(std::string("Hello\0\0", 7))},
        BoxText{"EmptyTextTakesTheCaptionFromTheSecondByte", Bytes(std::string("\0Title\0", 7)), "",
                "Title", Bytes(std::string("\0Title\0", 7))}),
    [](const ::testing::TestParamInfo<BoxText>& text) { return std::string(text.param.name); });

// The host may change its window handle at any time, also while a box thread is about
// to read it: each box is owned by one of the handles the host wrote, read whole.
TEST_F(HostTest, BoxesOpenWhileTheHostChangesItsWindow) {
    constexpr int32_t BOXES = 20;
    const uint32_t windows[2] = {HostWindow(), 0};
    auto& windowWord =
        *reinterpret_cast<uint32_t*>(Records.windowInfo + ORVANE_WINDOW_HANDLE_OFFSET);
    TakeShownBoxes();
    for (int32_t box = 0; box < BOXES; ++box) {
        Records.SetWindowHandle(windows[box % 2]);
        char text[] = "Changing\tWindow";
        ASSERT_NE(module->StartMesbox(text), 0);
        std::atomic_ref<uint32_t>(windowWord).store(windows[(box + 1) % 2]);
        ASSERT_TRUE(BoxClosesWithin(BOX_TIMEOUT_MS));
    }
    Records.SetWindowHandle(HostWindow());
    const std::vector<ShownBox> shown = TakeShownBoxes();
    ASSERT_EQ(shown.size(), static_cast<size_t>(BOXES));
    for (const ShownBox& box : shown) {
        EXPECT_TRUE(box.owner == windows[0] || box.owner == windows[1]) << box.owner;
    }
}

TEST_F(HostTest, MesboxStatusIsOneWhileTheBoxIsOpenAndZeroAfter) {
    char text[] = "Thinking\tOrvane";
    char second[] = "Second\tBox";
    TakeShownBoxes();
    HoldBoxesOpen(true);
    ASSERT_NE(module->StartMesbox(text), 0);
    EXPECT_EQ(module->MesboxStatus(), 1);
    ASSERT_TRUE(WaitForOpenBox(BOX_TIMEOUT_MS));
    EXPECT_EQ(module->MesboxStatus(), 1);
    // One box at a time: a second one is refused while the first is open.
    EXPECT_EQ(module->StartMesbox(second), 0);
    EXPECT_EQ(std::string(second), "Second\tBox");
    // The host's thread runs on meanwhile, a think included.
    const ORVANE_THINK_RECORD result = ThinkToEnd(InitialBoard(), 1, 100);
    EXPECT_TRUE(IsLegal(result.bestMove, 1));
    EXPECT_EQ(module->MesboxStatus(), 1);
    CloseOpenBox();
    HoldBoxesOpen(false);
    ASSERT_TRUE(BoxClosesWithin(BOX_TIMEOUT_MS));
    const std::vector<ShownBox> shown = TakeShownBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Thinking");
    EXPECT_EQ(shown[0].caption, "Orvane");
    // The slot is free again.
    char third[] = "Third\tBox";
    ASSERT_NE(module->StartMesbox(third), 0);
    ASSERT_TRUE(BoxClosesWithin(BOX_TIMEOUT_MS));
    EXPECT_EQ(TakeShownBoxes().size(), 1u);
}

}  // namespace
}  // namespace orvane::hosttest
