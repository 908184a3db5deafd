/*
 * Carries the host's dealings with the engine module over records that both sides share. Open
 * loads and initialises the module, and the session it returns is the way to everything else. A
 * rules query copies the caller's position into the shared board and then asks the module about
 * it, so each query overwrites the board the one before left. A think is requested the same way,
 * with side and level written beside the board, and its results are read back from the same
 * records.
 */
#include "cli/session/HostSession.h"

#include <atomic>
#include <cstring>

#include "cli/formats/Text.h"
#include "hostkit/ModuleLoader.h"
#include "hostkit/MoveList.h"

namespace orvane::cli {

namespace {

// The records live in static storage: the module writes into them from its think thread for
// as long as the process runs a think, whatever happens to the objects above.
hostkit::HostRecords* SharedRecords() {
    static hostkit::HostRecords records;
    return &records;
}

}  // namespace

// The session pointer is set only at the very end, so a failed attempt leaves it null and the next
// call tries again from the start. Paths are compared as text: another spelling of the same file
// counts as another module and fails.
Parsed<HostSession*> HostSession::Open(const std::string& modulePath) {
    static HostSession* session = nullptr;
    if (session != nullptr) {
        if (session->path_ == modulePath) return Parsed<HostSession*>::Ok(session);
        return Parsed<HostSession*>::Fail("the engine module " + session->path_ +
                                          " is already loaded; cannot load " + modulePath);
    }
    const hostkit::LoadedModule module = hostkit::LoadModule(modulePath);
    if (!module.ok()) return Parsed<HostSession*>::Fail(module.error);
    Records* records = SharedRecords();
    const int32_t ready = hostkit::InitializeWith(module.exports, *records);
    if (ready != ORVANE_READY) {
        // The message carries the number as well as the words, so a code with no wording here can
        // still be told apart.
        const std::string reason = ready == ORVANE_NO_MMX ? "the processor lacks MMX"
                                   : ready == ORVANE_MISALIGNED_THINK_RECORD
                                       ? "the think record is not on a 4-byte boundary"
                                       : "an unknown reason";
        return Parsed<HostSession*>::Fail("the engine module " + modulePath +
                                          " refused to start (code " + std::to_string(ready) +
                                          "): " + reason);
    }
    module.exports.UIRestart();
    session = new HostSession(module.exports, records, modulePath);
    return Parsed<HostSession*>::Ok(session);
}

int8_t* HostSession::HostBoard() {
    return records_->board.data();
}

// Unsigned, so that subtracting two readings still gives the elapsed count when a 32-bit timer
// wraps between them: 5 - 0xFFFFFFFB is 10.
uint32_t HostSession::Now() const {
    return static_cast<uint32_t>(exports_.GetTimer());
}

void HostSession::LoadBoard(const BoardBytes& board) {
    std::memcpy(records_->board.data(), board.data(), SQUARES);
}

// A number off the board answers 0 before the shared board is touched.
int32_t HostSession::Flips(const Position& position, int32_t square) {
    if (square < 0 || square >= SQUARES) return 0;
    LoadBoard(position.board);
    return exports_.UITest(square, position.side);
}

// Squares come out in ascending order, and the list is empty when the side has no move. The board
// is loaded once for the whole loop, which relies on UITest leaving it as it was.
std::vector<int32_t> HostSession::LegalMoves(const Position& position) {
    std::vector<int32_t> moves;
    LoadBoard(position.board);
    for (int32_t square = 0; square < SQUARES; ++square) {
        if (exports_.UITest(square, position.side) > 0) moves.push_back(square);
    }
    return moves;
}

bool HostSession::HasLegalMove(const Position& position, int32_t side) {
    return hostkit::HasLegalMove(exports_, *records_, position.board, side);
}

// The two sides are a number and its negative, so -side is the opponent; it is asked about only
// when the side to move is stuck.
bool HostSession::GameOver(const Position& position) {
    return !HasLegalMove(position, position.side) && !HasLegalMove(position, -position.side);
}

// The move is made on a copy, which is written back only on success; that keeps the caller's
// position intact after a refusal.
bool HostSession::Play(Position& position, int32_t move) {
    hostkit::BoardAndSide at{position.board, position.side};
    if (!hostkit::PlayMove(exports_, *records_, at, move)) return false;
    position.board = at.board;
    position.side = at.side;
    return true;
}

// Unlike Play, this copies back whatever the outcome, so an unchanged position after a fault
// depends on PlayListedMove leaving `at` alone.
hostkit::ListedMoveOutcome HostSession::PlayListed(Position& position, int32_t move, int32_t side) {
    hostkit::BoardAndSide at{position.board, position.side};
    const hostkit::ListedMoveOutcome outcome =
        hostkit::PlayListedMove(exports_, *records_, at, move, side);
    position.board = at.board;
    position.side = at.side;
    return outcome;
}

// StartOrvane takes no arguments: board, side and level must all be in the records before the
// call.
bool HostSession::StartThink(const Position& position, int32_t level) {
    LoadBoard(position.board);
    records_->think.side = position.side;
    records_->think.level = level;
    if (exports_.StartOrvane() == 0) {
        // No thread was made, or its priority could not be set; stop whatever may run.
        exports_.TerminateOrvane();
        return false;
    }
    return true;
}

void HostSession::StopThink() {
    exports_.TerminateOrvane();
}

// Only WrongSide needs `toMove`; the other messages that name a side take it from the outcome's
// mover. None is no refusal and falls through to the last line.
std::string RefusedMoveText(const std::string& named, const hostkit::ListedMoveOutcome& refused,
                            int32_t toMove) {
    switch (refused.fault) {
        case hostkit::MoveFault::AfterGameEnd:
            return Cat(named, " comes after the end of the game");
        case hostkit::MoveFault::PassWithLegalMove:
            return Cat(named, " is a pass, but ", SideName(refused.mover), " has a legal move");
        case hostkit::MoveFault::Illegal:
            return Cat(named, " is not a legal move for ", SideName(refused.mover));
        case hostkit::MoveFault::WrongSide:
            return Cat(named, " is ", SideName(refused.mover), "'s, but ", SideName(toMove),
                       " is to move");
        case hostkit::MoveFault::None:
            break;
    }
    return Cat(named, " was played");
}

}  // namespace orvane::cli
