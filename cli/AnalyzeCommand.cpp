#include <cstdio>
#include <optional>
#include <string>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
#include "cli/display/TextWrap.h"
#include "cli/formats/MoveSequence.h"
#include "cli/formats/Obf.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"
#include "cli/os/Interrupt.h"
#include "cli/os/Terminal.h"
#include "cli/session/LevelNote.h"
#include "cli/session/Levels.h"
#include "cli/session/Solver.h"
#include "cli/session/ThinkDisplay.h"
#include "cli/session/TimedThink.h"

namespace orvane::cli {
namespace {

constexpr const char* NAME = "analyze";
constexpr const char* USAGE =
    "usage: orvane analyze POSITION|OBF-LINE|MOVES [--level N] [--time S] [--json] [--plain]";

// What is analysed: a position given as such or as a test-suite line (perhaps with its
// published value), or the position after a sequence of moves from the initial position.
struct AnalysisInput {
    std::optional<Position> position;
    std::optional<std::vector<int32_t>> moves;
    std::optional<int32_t> published;
};

struct AnalysisResult {
    std::string move;      // "d3", "pass", "none" (game over), or "" when none was computed
    Judgement judged;      // for the side to move, whose view the score is from
    int32_t side = BLACK;  // the side to move
    int32_t level = DEFAULT_LEVEL;
    std::optional<int32_t> published;
    std::vector<std::string> notes;
    bool interrupted = false;  // Ctrl-C, rather than the time, stopped the think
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

bool HasScore(const AnalysisResult& result) {
    return result.judged.score != NO_SCORE && result.judged.scale != ScoreScale::None;
}

void PrintJson(const AnalysisResult& result) {
    std::string json = "{\"move\":" + (result.move.empty() ? "null" : JsonString(result.move));
    json += ",\"score\":" + (HasScore(result) ? std::to_string(result.judged.score) : "null");
    json += ",\"scale\":" +
            JsonString(ScaleName(HasScore(result) ? result.judged.scale : ScoreScale::None));
    if (result.judged.scale == ScoreScale::EvaluationUnits &&
        IsDecidedMidgameScore(result.judged.score)) {
        json += ",\"discs\":" + std::to_string(result.judged.score / MIDGAME_DISC_UNITS);
    }
    json += ",\"for\":" + JsonString(SideName(result.side));
    if (result.published) json += ",\"published\":" + std::to_string(*result.published);
    json += ",\"phase\":" + JsonString(result.judged.label);
    json += ",\"level\":" + std::to_string(result.level);
    json += ",\"nodes\":" + std::to_string(result.judged.nodes);
    json += ",\"milliseconds\":" + std::to_string(result.judged.elapsedMs);
    json += ",\"stopped\":" + std::string(result.judged.stopped ? "true" : "false");
    if (result.interrupted) json += ",\"interrupted\":true";
    if (!result.notes.empty()) {
        std::string joined;
        for (const std::string& note : result.notes)
            joined += (joined.empty() ? "" : "; ") + note;
        json += ",\"note\":" + JsonString(joined);
    }
    json += "}";
    std::printf("%s\n", json.c_str());
}

void PrintText(const AnalysisResult& result) {
    std::printf("best move: %s\n", result.move.empty() ? "none" : result.move.c_str());
    if (!HasScore(result)) {
        std::printf("score: none\n");
    } else {
        const std::string whose = SideName(result.side) + ", the side to move";
        std::printf("score: %s (%s, raw %d)\n",
                    ScoreFor(result.judged.score, result.judged.scale, whose).c_str(),
                    ScaleName(result.judged.scale).c_str(), result.judged.score);
    }
    if (result.published) {
        std::printf(
            "published: %s discs for %s\n",
            Cat(*result.published > 0 ? "+" : "", std::to_string(*result.published)).c_str(),
            SideName(result.side).c_str());
    }
    if (!result.judged.label.empty()) std::printf("phase: %s\n", result.judged.label.c_str());
    std::printf("level: %d\n", result.level);
    const uint64_t speed =
        result.judged.elapsedMs == 0 ? 0 : result.judged.nodes / result.judged.elapsedMs;
    std::printf("nodes: %llu\ntime: %ss (%llu kN/s)\n",
                static_cast<unsigned long long>(result.judged.nodes),
                Seconds(result.judged.elapsedMs).c_str(), static_cast<unsigned long long>(speed));
    const char* why = result.interrupted ? "Ctrl-C stopped the think" : "the time was up";
    if (result.judged.stopped && result.move.empty()) {
        std::printf("stopped: %s before the first complete result\n", why);
    } else if (result.judged.stopped) {
        std::printf("stopped: %s; this is the last complete result\n", why);
    }
    for (const std::string& note : result.notes)
        std::printf("note: %s\n", note.c_str());
}

Parsed<AnalysisInput> ReadInput(const std::string& text) {
    AnalysisInput input;
    if (LooksLikeMoveSequence(text)) {
        Parsed<std::vector<int32_t>> moves = ParseMoveSequence(text);
        if (!moves.ok()) return Parsed<AnalysisInput>::Fail(moves.error());
        input.moves = std::move(moves.value());
        return Parsed<AnalysisInput>::Ok(std::move(input));
    }
    const Parsed<std::optional<ObfEntry>> line = ParseObfLine(text);
    if (!line.ok()) return Parsed<AnalysisInput>::Fail(line.error());
    if (!line.value()) {
        return Parsed<AnalysisInput>::Fail(
            Cat(Quoted(text), " is a comment or blank, not a position (", USAGE, ")"));
    }
    input.position = line.value()->position;
    input.published = line.value()->BestScore();
    return Parsed<AnalysisInput>::Ok(std::move(input));
}

// The position after `moves` from the initial position, with the passes the list leaves
// out (HostSession::PlayListed).
Parsed<Position> PlayFromStart(HostSession& session, const std::vector<int32_t>& moves) {
    Position at = InitialPosition();
    for (size_t i = 0; i < moves.size(); ++i) {
        const int32_t toMove = at.side;
        const hostkit::ListedMoveOutcome played = session.PlayListed(at, moves[i]);
        if (played.fault == hostkit::MoveFault::None) continue;
        const std::string named =
            Cat("move ", std::to_string(i + 1), " (", ScreenMoveName(moves[i]), ")");
        return Parsed<Position>::Fail(RefusedMoveText(named, played, toMove));
    }
    return Parsed<Position>::Ok(at);
}

// Why `level` searches nothing at `empties` empty squares (see LevelSearches); `after`
// names the forced moves that led there.
std::string NothingSearched(int32_t level, int32_t empties, const std::string& after) {
    const int32_t depth = OrvaneLevelDepth(level);
    const int32_t threshold = OrvaneLevelThreshold(level);
    const std::string midgame = depth < 1 ? "it has no midgame depth"
                                          : Cat("its midgame depth ", std::to_string(depth),
                                                " is not below the empty squares");
    const std::string endgame =
        empties > MOST_SOLVED_EMPTIES
            ? Cat("no endgame solve reaches more than ", std::to_string(MOST_SOLVED_EMPTIES))
            : Cat("its endgame threshold ", std::to_string(threshold), " is below them");
    return Cat("level ", std::to_string(level), " searches nothing at ", std::to_string(empties),
               " empty squares", after, ": ", midgame, " and ", endgame, "; level ",
               std::to_string(LevelThatSearches(level, empties)), " would search it");
}

// The forced moves before the position the think runs on, in words.
std::string ForcedNote(const ForcedLine& line, const Position& start) {
    if (line.moves.empty()) return "";
    if (line.moves.front() == PASS) {
        return Cat(SideName(start.side), " has no legal move and must pass; the score is that of ",
                   "the position after the pass, for ", SideName(start.side));
    }
    return Cat(SquareName(line.moves.front()),
               " is the only legal move; the score is that of the position after it, for ",
               SideName(start.side));
}

// Fills `result` with what the engine makes of `position`: the forced moves played out, the
// end of the game scored, or a think (or the host's deepening) on the first position with a
// choice. 0, or the exit status of a refusal or failure already reported.
int Analyse(HostSession& session, const Position& position, std::optional<int32_t> level,
            bool plain, std::optional<double> seconds, bool json, AnalysisResult& result) {
    // A think needs a choice of moves: what leaves none is played out first, and the
    // think's score is turned back to the view of the side to move here.
    const ForcedLine line = FollowForcedMoves(session, position);
    const std::string forced = ForcedNote(line, position);
    if (!forced.empty()) result.notes.push_back(forced);
    Judgement judged;
    if (line.over) {
        judged.move = GAME_OVER_MOVE;
        judged.score = FinalScore(line.reached.board, line.reached.side);
        judged.scale = ScoreScale::ExactDiscs;
        result.notes.push_back("the game is over: " + FinishedGameText(line.reached.board));
    } else {
        const int32_t empties = CountEmpties(line.reached.board);
        if (level && !LevelSearches(*level, empties)) {
            // A depth that reaches the end asks for the whole game: the host searches it
            // as far as it can afford. Any other level that searches nothing is refused.
            if (!DepthReachesEnd(*level, empties)) {
                const std::string after =
                    line.moves.empty() ? ""
                                       : Cat(" (after the forced ",
                                             line.moves.front() == PASS ? "pass" : "move", ")");
                return Report(NAME, NothingSearched(*level, empties, after));
            }
            result.level = LevelThatSearches(*level, empties);
            result.notes.push_back(LevelChangeNote(*level, empties));
        }
        // The status goes where it does not mix with the result a script reads.
        std::FILE* statusOut = json ? stderr : stdout;
        const bool redraw = IsTerminal(statusOut) && !plain;
        ThinkSnapshot think;
        if (seconds && !level) {
            const TimedThink timed =
                ThinkForTime(session, line.reached, *seconds, statusOut, redraw);
            if (timed.thinks == 0) {
                return Report(NAME, "the engine could not start a think", EXIT_NO_ENGINE);
            }
            think = timed.result;
            result.level = timed.level;
            const std::string levels =
                timed.thinks == 1 ? Cat("1 think at level ", std::to_string(timed.firstLevel))
                                  : Cat(std::to_string(timed.thinks), " thinks at levels ",
                                        std::to_string(timed.firstLevel), " to ",
                                        std::to_string(timed.lastLevel));
            result.notes.push_back(
                Cat("the host thought in ", levels,
                    timed.solved ? " until the position was solved" : " until the time was up"));
        } else {
            // A long think is announced with what it may cost, and how to stop it.
            const std::string cost = seconds ? "" : LevelCostNote(result.level, empties);
            if (!cost.empty()) std::fprintf(stderr, "%s", Wrapped(cost).c_str());
            think =
                ThinkWithStatus(session, line.reached, result.level, seconds, statusOut, redraw);
            if (think.bestMove < 0) {
                return Report(NAME, "the engine could not start a think", EXIT_NO_ENGINE);
            }
        }
        judged = JudgementOf(think);
    }
    result.judged = BeforeLine(line, judged);
    // A think stopped before its first complete result leaves only the move it was to
    // search first, unscored: no move was computed, unless the game forced one.
    const Judgement& shown = result.judged;
    const bool computed = !shown.stopped || shown.score != NO_SCORE || !line.moves.empty();
    const int32_t move = shown.move;
    result.move = !computed                ? ""
                  : move == GAME_OVER_MOVE ? "none"
                  : move == PASS           ? "pass"
                                           : SquareName(move);
    return 0;
}

}  // namespace

int RunAnalyze(const Arguments& arguments) {
    if (arguments.positional.empty()) return Report(NAME, Cat("no POSITION given (", USAGE, ")"));
    std::string text;
    for (size_t i = 0; i < arguments.positional.size(); ++i) {
        if (i > 0) text += ' ';
        text += arguments.positional[i];
    }
    const Parsed<AnalysisInput> input = ReadInput(text);
    if (!input.ok()) return Report(NAME, input.error());
    std::optional<int32_t> level;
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
    Position position;
    if (input.value().moves) {
        const Parsed<Position> played = PlayFromStart(session, *input.value().moves);
        if (!played.ok()) return Report(NAME, played.error());
        position = played.value();
    } else {
        position = *input.value().position;
    }

    AnalysisResult result;
    result.side = position.side;
    result.published = input.value().published;
    result.level = level.value_or(DEFAULT_LEVEL);
    // Ctrl-C stops the think and shows its last complete result; a second one quits.
    CatchInterruptsOfThinks();
    int status = 0;
    {
        const ThinkInterruptible interruptible;
        status = Analyse(session, position, level, arguments.Has("plain"), seconds, json, result);
        result.interrupted = InterruptRequested();
    }
    if (status != 0) return status;
    if (json) {
        PrintJson(result);
    } else {
        PrintText(result);
    }
    return 0;
}

}  // namespace orvane::cli
