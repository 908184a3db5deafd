#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"
#include "cli/os/Terminal.h"
#include "cli/session/Levels.h"
#include "cli/session/ThinkDisplay.h"

namespace orvane::cli {
namespace {

constexpr const char* NAME = "analyze";

struct AnalysisResult {
    std::string move;  // "d3", "pass" or "none" (game over)
    int32_t score = NO_SCORE;
    ScoreScale scale = ScoreScale::None;
    std::string phase;
    uint64_t nodes = 0;
    uint32_t elapsedMs = 0;
    bool stopped = false;
    std::string note;
};

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void PrintJson(const AnalysisResult& result, int32_t level) {
    std::string json = "{\"move\":" + JsonString(result.move);
    json += ",\"score\":" + (result.score == NO_SCORE ? "null" : std::to_string(result.score));
    json += ",\"scale\":" + JsonString(ScaleName(result.scale));
    if (result.scale == ScoreScale::EvaluationUnits && IsDecidedMidgameScore(result.score)) {
        json += ",\"discs\":" + std::to_string(result.score / MIDGAME_DISC_UNITS);
    }
    json += ",\"phase\":" + JsonString(result.phase);
    json += ",\"level\":" + std::to_string(level);
    json += ",\"nodes\":" + std::to_string(result.nodes);
    json += ",\"milliseconds\":" + std::to_string(result.elapsedMs);
    json += ",\"stopped\":" + std::string(result.stopped ? "true" : "false");
    if (!result.note.empty()) json += ",\"note\":" + JsonString(result.note);
    json += "}";
    std::printf("%s\n", json.c_str());
}

void PrintText(const AnalysisResult& result) {
    std::printf("best move: %s\n", result.move.c_str());
    if (result.score == NO_SCORE) {
        std::printf("score: none\n");
    } else {
        std::printf("score: %s (%s, raw %d)\n", ScoreText(result.score, result.scale).c_str(),
                    ScaleName(result.scale).c_str(), result.score);
    }
    if (!result.phase.empty()) std::printf("phase: %s\n", result.phase.c_str());
    const uint64_t speed = result.elapsedMs == 0 ? 0 : result.nodes / result.elapsedMs;
    std::printf("nodes: %llu\ntime: %ss (%llu kN/s)\n",
                static_cast<unsigned long long>(result.nodes), Seconds(result.elapsedMs).c_str(),
                static_cast<unsigned long long>(speed));
    if (result.stopped) std::printf("stopped: the time was up; this is the last complete result\n");
    if (!result.note.empty()) std::printf("note: %s\n", result.note.c_str());
}

}  // namespace

int RunAnalyze(const std::vector<std::string>& words) {
    const Parsed<Arguments> parsed = ParseArguments(
        words,
        {{"level", true}, {"time", true}, {"json", false}, {"plain", false}, {"module", true}});
    if (!parsed.ok()) return Report(NAME, parsed.error());
    const Arguments& arguments = parsed.value();
    if (arguments.positional.empty()) {
        return Report(NAME,
                      "no POSITION given (usage: orvane analyze POSITION [--level N] "
                      "[--time SECONDS] [--json])");
    }
    std::string text;
    for (size_t i = 0; i < arguments.positional.size(); ++i) {
        if (i > 0) text += ' ';
        text += arguments.positional[i];
    }
    const Parsed<Position> position = ParsePosition(text);
    if (!position.ok()) return Report(NAME, position.error());
    int32_t level = DEFAULT_LEVEL;
    if (const auto value = arguments.Value("level")) {
        const Parsed<int32_t> number = ParseIntegerFlag("level", *value, 0, LEVEL_MAX);
        if (!number.ok()) return Report(NAME, number.error());
        level = number.value();
    }
    std::optional<double> seconds;
    if (const auto value = arguments.Value("time")) {
        const Parsed<double> number = ParseSecondsFlag("time", *value);
        if (!number.ok()) return Report(NAME, number.error());
        seconds = number.value();
    }
    const bool json = arguments.Has("json");

    const Parsed<HostSession*> opened = OpenSession(arguments);
    if (!opened.ok()) return Report(NAME, opened.error(), EXIT_NO_ENGINE);
    HostSession& session = *opened.value();

    AnalysisResult result;
    if (!session.HasLegalMove(position.value(), position.value().side)) {
        Position passed = position.value();
        passed.side = -passed.side;
        if (session.HasLegalMove(passed, passed.side)) {
            result.move = "pass";
            result.note = SideName(position.value().side) + " has no legal move and must pass";
        } else {
            result.move = "none";
            result.score = FinalScore(position.value().board, position.value().side);
            result.scale = ScoreScale::ExactDiscs;
            result.note = "the game is over";
        }
    } else {
        // The status goes where it does not mix with the result a script reads.
        std::FILE* statusOut = json ? stderr : stdout;
        const ThinkSnapshot think =
            ThinkWithStatus(session, position.value(), level, seconds, statusOut,
                            IsTerminal(statusOut) && !arguments.Has("plain"));
        if (think.bestMove < 0)
            return Report(NAME, "the engine could not start a think", EXIT_NO_ENGINE);
        result.move = SquareName(think.bestMove);
        result.score = think.bestScore;
        result.scale = think.scale;
        result.phase = think.label;
        result.nodes = think.nodes;
        result.elapsedMs = think.elapsedMs;
        result.stopped = think.stopped;
        if (think.label == "NoBranch") result.note = "the only legal move";
    }
    if (json) {
        PrintJson(result, level);
    } else {
        PrintText(result);
    }
    return 0;
}

}  // namespace orvane::cli
