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

// What analyze is asked for besides the position.
struct AnalysisRequest {
    std::optional<int32_t> level;   // --level
    std::optional<double> seconds;  // --time: the host's deepening alone, or a cap on a level
    bool json = false;
    bool plain = false;
};

Parsed<AnalysisRequest> ReadRequest(const Arguments& arguments) {
    AnalysisRequest request;
    if (const auto value = arguments.Value("level")) {
        const Parsed<int32_t> number = ParseIntegerFlag("level", *value, 0, LEVEL_MAX);
        if (!number.ok()) return Parsed<AnalysisRequest>::Fail(number.error());
        request.level = number.value();
    }
    if (const auto value = arguments.Value("time")) {
        const Parsed<double> number = ParseSecondsFlag("time", *value);
        if (!number.ok()) return Parsed<AnalysisRequest>::Fail(number.error());
        request.seconds = number.value();
    }
    request.json = arguments.Has("json");
    request.plain = arguments.Has("plain");
    return Parsed<AnalysisRequest>::Ok(request);
}

// The position given, or the one the moves reach from the initial position.
Parsed<Position> PositionOf(HostSession& session, const AnalysisInput& input) {
    if (input.moves) return PlayFromStart(session, *input.moves);
    return Parsed<Position>::Ok(*input.position);
}

// A level asked for that searches nothing where the think runs: a depth that reaches the
// end asks for the whole game, which the host searches as far as it can afford (in
// `result`'s level, noted); any other such level is refused, the reason returned.
std::optional<std::string> BringLevelWithin(int32_t level, const ForcedLine& line,
                                            AnalysisResult& result) {
    const int32_t empties = CountEmpties(line.reached.board);
    if (LevelSearches(level, empties)) return std::nullopt;
    if (!DepthReachesEnd(level, empties)) {
        const std::string after =
            line.moves.empty()
                ? ""
                : Cat(" (after the forced ", line.moves.front() == PASS ? "pass" : "move", ")");
        return NothingSearched(level, empties, after);
    }
    result.level = LevelThatSearches(level, empties);
    result.notes.push_back(LevelChangeNote(level, empties));
    return std::nullopt;
}

// Where the status of a think goes, and whether it is redrawn in place: not where it would
// mix with the result a script reads.
struct StatusOutput {
    std::FILE* out;
    bool redraw;
};

// The host's deepening for --time alone, its thinks noted; none when no think started.
std::optional<ThinkSnapshot> ThinkForSeconds(HostSession& session, const Position& at,
                                             double seconds, StatusOutput status,
                                             AnalysisResult& result) {
    const TimedThink timed = ThinkForTime(session, at, seconds, status.out, status.redraw);
    if (timed.thinks == 0) return std::nullopt;
    result.level = timed.level;
    const std::string levels =
        timed.thinks == 1
            ? Cat("1 think at level ", std::to_string(timed.firstLevel))
            : Cat(std::to_string(timed.thinks), " thinks at levels ",
                  std::to_string(timed.firstLevel), " to ", std::to_string(timed.lastLevel));
    result.notes.push_back(
        Cat("the host thought in ", levels,
            timed.solved ? " until the position was solved" : " until the time was up"));
    return timed.result;
}

// One think at `result`'s level, within --time when given; none when it did not start.
std::optional<ThinkSnapshot> ThinkAtLevel(HostSession& session, const Position& at,
                                          std::optional<double> seconds, StatusOutput status,
                                          const AnalysisResult& result) {
    // A long think is announced with what it may cost, and how to stop it.
    const std::string cost = seconds ? "" : LevelCostNote(result.level, CountEmpties(at.board));
    if (!cost.empty()) std::fprintf(stderr, "%s", Wrapped(cost).c_str());
    const ThinkSnapshot think =
        ThinkWithStatus(session, at, result.level, seconds, status.out, status.redraw);
    if (think.bestMove < 0) return std::nullopt;
    return think;
}

// The think on the first position of `line` with a choice of moves, in `think`: 0, or the
// exit status of a refusal or failure already reported.
int ThinkOnReached(HostSession& session, const ForcedLine& line, const AnalysisRequest& request,
                   AnalysisResult& result, ThinkSnapshot& think) {
    if (request.level) {
        if (const auto refused = BringLevelWithin(*request.level, line, result)) {
            return Report(NAME, *refused);
        }
    }
    std::FILE* out = request.json ? stderr : stdout;
    const StatusOutput status{out, IsTerminal(out) && !request.plain};
    const std::optional<ThinkSnapshot> thought =
        request.seconds && !request.level
            ? ThinkForSeconds(session, line.reached, *request.seconds, status, result)
            : ThinkAtLevel(session, line.reached, request.seconds, status, result);
    if (!thought) return Report(NAME, "the engine could not start a think", EXIT_NO_ENGINE);
    think = *thought;
    return 0;
}

// The move a result names: "" where a think stopped before its first complete result left
// only the move it was to search first, unscored (unless the game forced one).
std::string MoveShown(const ForcedLine& line, const Judgement& shown) {
    const bool computed = !shown.stopped || shown.score != NO_SCORE || !line.moves.empty();
    if (!computed) return "";
    if (shown.move == GAME_OVER_MOVE) return "none";
    if (shown.move == PASS) return "pass";
    return SquareName(shown.move);
}

// Fills `result` with what the engine makes of `position`: the forced moves played out, the
// end of the game scored, or a think (or the host's deepening) on the first position with a
// choice. 0, or the exit status of a refusal or failure already reported.
int Analyse(HostSession& session, const Position& position, const AnalysisRequest& request,
            AnalysisResult& result) {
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
        ThinkSnapshot think;
        if (const int status = ThinkOnReached(session, line, request, result, think)) {
            return status;
        }
        judged = JudgementOf(think);
    }
    result.judged = BeforeLine(line, judged);
    result.move = MoveShown(line, result.judged);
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
    const Parsed<AnalysisRequest> request = ReadRequest(arguments);
    if (!request.ok()) return Report(NAME, request.error());

    const Parsed<HostSession*> opened = OpenSession(arguments);
    if (!opened.ok()) return Report(NAME, opened.error(), EXIT_NO_ENGINE);
    HostSession& session = *opened.value();
    const Parsed<Position> position = PositionOf(session, input.value());
    if (!position.ok()) return Report(NAME, position.error());

    AnalysisResult result;
    result.side = position.value().side;
    result.published = input.value().published;
    result.level = request.value().level.value_or(DEFAULT_LEVEL);
    // Ctrl-C stops the think and shows its last complete result; a second one quits.
    CatchInterruptsOfThinks();
    int status = 0;
    {
        const ThinkInterruptible interruptible;
        status = Analyse(session, position.value(), request.value(), result);
        result.interrupted = InterruptRequested();
    }
    if (status != 0) return status;
    if (request.value().json) {
        PrintJson(result);
    } else {
        PrintText(result);
    }
    return 0;
}

}  // namespace orvane::cli
