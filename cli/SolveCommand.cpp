#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
#include "cli/formats/Obf.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"
#include "cli/session/Solver.h"

namespace orvane::cli {
namespace {

constexpr const char* NAME = "solve";

struct SuiteLine {
    int32_t lineNumber;
    ObfEntry entry;
};

int32_t Sign(int32_t value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

std::string Signed(int32_t value) {
    return Cat(value > 0 ? "+" : "", std::to_string(value));
}

std::string Shown(int32_t score, bool winLossDraw) {
    if (!winLossDraw) return Signed(score);
    return score > 0 ? "win" : score < 0 ? "loss" : "draw";
}

std::string MoveShown(int32_t move) {
    if (move == GAME_OVER_MOVE) return "--";
    return UpperMoveName(move);
}

// A found move that the file lists with a worse score than the best is wrong even when the
// value is right (the file lists the values of several moves).
bool MoveAgrees(const ObfEntry& entry, int32_t move, bool winLossDraw) {
    for (const ObfMoveScore& listed : entry.moves) {
        if (listed.move != move) continue;
        const int32_t best = entry.BestScore();
        return winLossDraw ? Sign(listed.score) == Sign(best) : listed.score == best;
    }
    return true;
}

}  // namespace

int RunSolve(const std::vector<std::string>& words) {
    const Parsed<Arguments> parsed = ParseArguments(words, {{"wld", false}, {"module", true}});
    if (!parsed.ok()) return Report(NAME, parsed.error());
    const Arguments& arguments = parsed.value();
    if (arguments.positional.size() != 1) {
        return Report(NAME, "give exactly one FILE (usage: orvane solve FILE [--wld])");
    }
    const std::string& path = arguments.positional.front();
    const bool winLossDraw = arguments.Has("wld");

    const Parsed<std::string> contents = ReadTextFile(path);
    if (!contents.ok()) return Report(NAME, contents.error());
    std::vector<SuiteLine> suite;
    std::istringstream lines(contents.value());
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        const Parsed<std::optional<ObfEntry>> entry = ParseObfLine(line);
        if (!entry.ok()) {
            return Report(NAME, path + ":" + std::to_string(number) + ": " + entry.error());
        }
        if (entry.value()) suite.push_back({number, *entry.value()});
    }
    if (suite.empty()) return Report(NAME, path + ": no positions in the file");

    const Parsed<HostSession*> opened = OpenSession(arguments);
    if (!opened.ok()) return Report(NAME, opened.error(), EXIT_NO_ENGINE);
    HostSession& session = *opened.value();
    for (const SuiteLine& item : suite) {
        for (const ObfMoveScore& listed : item.entry.moves) {
            const bool legal =
                listed.move == PASS
                    ? !session.HasLegalMove(item.entry.position, item.entry.position.side)
                    : session.Flips(item.entry.position, listed.move) > 0;
            if (!legal) {
                return Report(NAME, path + ":" + std::to_string(item.lineNumber) + ": move " +
                                        UpperMoveName(listed.move) +
                                        " is not legal in this position");
            }
        }
    }

    std::printf("%-4s %-66s %3s %8s %8s %4s %12s %9s %8s  %s\n", "line", "position", "emp",
                "expected", "found", "move", "nodes", "time", "kN/s", "result");
    int32_t differing = 0;
    uint64_t totalNodes = 0;
    uint64_t totalMs = 0;
    for (const SuiteLine& item : suite) {
        const Judgement outcome = Solve(session, item.entry.position, winLossDraw,
                                        [](const ThinkSnapshot&) { return true; });
        const int32_t expected = item.entry.BestScore();
        const bool valueAgrees =
            winLossDraw ? Sign(outcome.score) == Sign(expected) : outcome.score == expected;
        const bool agrees =
            !outcome.stopped && valueAgrees && MoveAgrees(item.entry, outcome.move, winLossDraw);
        if (!agrees) ++differing;
        totalNodes += outcome.nodes;
        totalMs += outcome.elapsedMs;
        const uint64_t speed = outcome.elapsedMs == 0 ? 0 : outcome.nodes / outcome.elapsedMs;
        std::printf("%-4d %-66s %3d %8s %8s %4s %12" PRIu64 " %9ss %8" PRIu64 "  %s\n",
                    item.lineNumber, PositionText(item.entry.position).c_str(),
                    CountEmpties(item.entry.position.board), Shown(expected, winLossDraw).c_str(),
                    outcome.stopped ? "?" : Shown(outcome.score, winLossDraw).c_str(),
                    MoveShown(outcome.move).c_str(), outcome.nodes,
                    Seconds(outcome.elapsedMs).c_str(), speed, agrees ? "ok" : "DIFFERS");
        std::fflush(stdout);
    }
    const uint64_t speed = totalMs == 0 ? 0 : totalNodes / totalMs;
    std::printf("%zu positions, %zu agree, %d differ; %" PRIu64 " nodes in %ss, %" PRIu64
                " kN/s (%s)\n",
                suite.size(), suite.size() - static_cast<size_t>(differing), differing, totalNodes,
                Seconds(totalMs).c_str(), speed, winLossDraw ? "win/loss/draw" : "exact");
    return differing == 0 ? 0 : EXIT_MISMATCH;
}

}  // namespace orvane::cli
