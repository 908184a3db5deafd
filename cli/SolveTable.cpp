/*
 * Builds the text of the solve table: a title, a header, a row for a position and the notes
 * beneath it. Everything is returned as a string, so output is left to the caller. Header and rows
 * must be given the same `wide`, since their column widths are written out separately and match
 * only within one layout. Missing values become placeholders, and an unfinished judgement passes
 * through BestMoveSoFar before its move or score is put into words.
 */
#include "cli/SolveTable.h"

#include <cinttypes>
#include <cstdio>

#include "cli/display/TextWrap.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

constexpr size_t NOTE_INDENT = 5;
constexpr size_t NARROW_WIDTH = 79;

// std::to_string writes the minus itself, so only a positive value needs a sign added: 6 gives
// "+6", -6 gives "-6" and 0 stays "0".
std::string Signed(int32_t value) {
    return Cat(value > 0 ? "+" : "", std::to_string(value));
}

// With `winLossDraw` only the sign of the score counts, so 2 and 40 both read "win".
std::string Shown(int32_t score, bool winLossDraw) {
    if (!winLossDraw) return Signed(score);
    return score > 0 ? "win" : score < 0 ? "loss" : "draw";
}

std::string MoveShown(std::optional<int32_t> move) {
    if (!move) return "?";
    if (*move == GAME_OVER_MOVE) return "--";
    return ScreenMoveName(*move);
}

// The phase a label names, in words.
std::string PhaseName(const std::string& label) {
    // Searching backwards from position 0 can match only at the start, which makes each of these a
    // prefix test. A label with another prefix gives "", and OutOfTimeNote then leaves out the
    // brackets.
    if (label.rfind("STD", 0) == 0) return "the midgame";
    if (label.rfind("WLD", 0) == 0) return "the win/loss/draw solve";
    if (label.rfind("EXT", 0) == 0) return "the exact solve";
    return "";
}

}  // namespace

std::string SolveTableTitle(bool winLossDraw, bool wide) {
    return Cat(winLossDraw ? "Win, loss or draw" : "Exact disc differences",
               " for the side to move", wide ? " (the position's last letter)" : "",
               "; empty squares count for nobody\n");
}

std::string SolveTableHeader(bool wide) {
    char text[256];
    if (wide) {
        std::snprintf(text, sizeof text, "%-4s %-66s %3s %8s %8s %4s %12s %9s %8s  %s\n", "line",
                      "position", "emp", "expected", "found", "move", "nodes", "time", "kN/s",
                      "result");
    } else {
        // The time column is 9 wide here but 8 plus a literal "s" in SolveTableRow; a width
        // changed in one place must be changed in the other.
        std::snprintf(text, sizeof text, "%-5s %3s %8s %6s %4s %12s %9s %6s  %s\n", "line", "emp",
                      "expected", "found", "move", "nodes", "time", "kN/s", "result");
    }
    return text;
}

std::string SolveTableRow(const SolveRow& row, bool wide) {
    const std::string expected = row.expected ? Shown(*row.expected, row.winLossDraw) : "-";
    const std::string found = row.found ? Shown(*row.found, row.winLossDraw) : "?";
    const std::string move = MoveShown(row.move);
    const std::string time = Seconds(row.elapsedMs);
    // Nodes per millisecond are the same as thousands of nodes per second, so no scaling is
    // needed: 1500000 nodes in 500 ms give 3000 kN/s. A time of 0 ms shows 0 instead of dividing
    // by zero.
    const uint64_t speed = row.elapsedMs == 0 ? 0 : row.nodes / row.elapsedMs;
    const int32_t empties = CountEmpties(row.position.board);
    char text[512];
    if (wide) {
        std::snprintf(
            text, sizeof text, "%-4d %-66s %3d %8s %8s %4s %12" PRIu64 " %8ss %8" PRIu64 "  %s\n",
            row.lineNumber, PositionText(row.position).c_str(), empties, expected.c_str(),
            found.c_str(), move.c_str(), row.nodes, time.c_str(), speed, row.result.c_str());
    } else {
        std::snprintf(text, sizeof text,
                      "%-5d %3d %8s %6s %4s %12" PRIu64 " %8ss %6" PRIu64 "  %s\n", row.lineNumber,
                      empties, expected.c_str(), found.c_str(), move.c_str(), row.nodes,
                      time.c_str(), speed, row.result.c_str());
    }
    return text;
}

std::string SolveTableNote(const std::string& note, bool wide) {
    const std::string indent(NOTE_INDENT, ' ');
    if (wide) return indent + note + "\n";
    std::string out;
    // The indent is taken off the width first, so the text is wrapped at 79 - 5 = 74 columns.
    const std::string wrapped = Wrapped(note, NARROW_WIDTH - NOTE_INDENT);
    size_t start = 0;
    while (start < wrapped.size()) {
        const size_t end = wrapped.find('\n', start);
        out += indent + wrapped.substr(start, end - start) + "\n";
        // Moves past the newline just found; the loop relies on the last wrapped line ending in
        // one too.
        start = end + 1;
    }
    return out;
}

std::string AgreesByFileRuleResult(bool wide) {
    return wide ? "ok, by the file's count" : "ok, file's count";
}

std::optional<int32_t> BestMoveSoFar(const Judgement& outcome) {
    if (outcome.move < 0 || outcome.score == NO_SCORE) return std::nullopt;
    return outcome.move;
}

std::string OutOfTimeNote(const Judgement& outcome, int32_t side) {
    const std::string phase = PhaseName(outcome.label);
    std::string note = outcome.label.empty() ? "out of time before the first phase reported"
                                             : Cat("out of time in ", outcome.label,
                                                   phase.empty() ? "" : Cat(" (", phase, ")"));
    // Returning here keeps a missing move or NO_SCORE from reaching the formatting calls below.
    if (!BestMoveSoFar(outcome)) return note + "; no move was computed yet";
    const std::string move = ScreenMoveName(outcome.move);
    const std::string score = ScoreFor(outcome.score, outcome.scale, SideName(side));
    switch (outcome.scale) {
        case ScoreScale::EvaluationUnits:
            return Cat(note, "; the best move so far, ", move, ", from the midgame: ", score);
        case ScoreScale::WinLossDraw:
        case ScoreScale::ExactDiscs:
            // Both solve scales share this wording: an unfinished solve gives only a lower bound,
            // whereas the midgame score above is quoted without one.
            return Cat(note, "; the best move so far, ", move, ": ", score,
                       " at least (the solve had not ended)");
        case ScoreScale::None:
            // Without a scale the score has no meaning to show, so the note ends with the move
            // alone.
            break;
    }
    return Cat(note, "; the best move so far, ", move);
}

}  // namespace orvane::cli
