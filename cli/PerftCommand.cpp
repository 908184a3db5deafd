#include <cinttypes>
#include <cstring>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

constexpr int32_t PERFT_DEPTH_MAX = 20;

// Counts the move sequences of `depth` plies from the host board through the module's
// board calls. A forced pass is a ply; a finished game reached early counts as one leaf.
// Each level keeps its board in a local copy and writes it back after every move.
uint64_t Perft(const ModuleExports& module, int8_t* board, int32_t side, int32_t depth,
               bool passed) {
    if (depth == 0) return 1;
    int8_t saved[SQUARES];
    std::memcpy(saved, board, SQUARES);
    uint64_t leaves = 0;
    bool moved = false;
    for (int32_t square = 0; square < SQUARES; ++square) {
        if (module.UITest(square, side) <= 0) continue;
        moved = true;
        module.UIReverse(square, side);
        leaves += Perft(module, board, -side, depth - 1, false);
        std::memcpy(board, saved, SQUARES);
    }
    if (moved) return leaves;
    if (passed) return 1;  // neither side can move: the game is over
    return Perft(module, board, -side, depth - 1, true);
}

}  // namespace

int RunPerft(const Arguments& arguments) {
    const char* name = "perft";
    const std::vector<std::string>& positional = arguments.positional;
    if (positional.empty())
        return Report(name, "no DEPTH given (usage: orvane perft DEPTH [POSITION])");
    const Parsed<int32_t> depth = ParseIntegerFlag("depth", positional[0], 0, PERFT_DEPTH_MAX);
    if (!depth.ok())
        return Report(name, "DEPTH " + Quoted(positional[0]) + " is not a whole number from 0 to " +
                                std::to_string(PERFT_DEPTH_MAX));
    Position position = InitialPosition();
    if (positional.size() > 1) {
        std::string text;
        for (size_t i = 1; i < positional.size(); ++i) {
            if (i > 1) text += ' ';
            text += positional[i];
        }
        const Parsed<Position> parsed = ParsePosition(text);
        if (!parsed.ok()) return Report(name, parsed.error());
        position = parsed.value();
    }
    const Parsed<HostSession*> session = OpenSession(arguments);
    if (!session.ok()) return Report(name, session.error(), EXIT_NO_ENGINE);
    HostSession& host = *session.value();
    const ModuleExports& module = host.exports();
    for (int32_t ply = 1; ply <= depth.value() || (depth.value() == 0 && ply == 1); ++ply) {
        const int32_t plies = depth.value() == 0 ? 0 : ply;
        std::memcpy(host.HostBoard(), position.board.data(), SQUARES);
        const uint32_t start = host.Now();
        const uint64_t leaves = Perft(module, host.HostBoard(), position.side, plies, false);
        const uint32_t elapsed = host.Now() - start;
        const std::string speed = elapsed == 0 ? "-" : std::to_string(leaves / elapsed);
        std::printf("perft %2d: %12" PRIu64 " leaves  %ss  %s kN/s\n", plies, leaves,
                    Seconds(elapsed).c_str(), speed.c_str());
        // Deeper counts take ever longer: stop as soon as nobody receives them.
        if (OutputFailed()) return ReportOutputFailure(name);
    }
    return 0;
}

}  // namespace orvane::cli
