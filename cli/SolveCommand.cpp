#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
#include "cli/SolveTable.h"
#include "cli/batch/BatchOptions.h"
#include "cli/batch/JobsInOrder.h"
#include "cli/batch/ShardOutputs.h"
#include "cli/batch/SolvedPosition.h"
#include "cli/batch/SuiteTally.h"
#include "cli/batch/WorkerPool.h"
#include "cli/batch/WorkerService.h"
#include "cli/display/TextWrap.h"
#include "cli/formats/Obf.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"
#include "cli/os/Interrupt.h"
#include "cli/os/ProcessFacts.h"
#include "cli/os/Terminal.h"
#include "cli/session/Levels.h"
#include "cli/session/Solver.h"

namespace orvane::cli {
namespace {

constexpr const char* NAME = "solve";
constexpr const char* USAGE =
    "usage: orvane solve FILE [--wld] [--time S] [--jobs N] [--shard K/N]; orvane solve "
    "--summary OUTPUT...";
constexpr uint32_t PROGRESS_REDRAW_MS = 200;

// A worker silent this long while it solves is taken for hung (it reports every 250 ms);
// --worker-silence sets another, never below a second.
constexpr uint32_t WORKER_SILENCE_LIMIT_MS = 60000;
constexpr double LEAST_SILENCE_SECONDS = 1.0;

struct SuiteLine {
    int32_t lineNumber;
    std::string text;  // as the file has it, for a worker to read again
    ObfEntry entry;
};

struct SolveOptions {
    std::string path;
    bool winLossDraw = false;
    bool wide = false;                   // the old layout of 156 columns, with the position in full
    std::optional<std::string> seconds;  // --time as given, for the workers
    std::optional<uint32_t> limitMs;
    int32_t jobs = 1;
    Shard shard;
    uint32_t silenceLimitMs = WORKER_SILENCE_LIMIT_MS;
};

// A found move that the file lists with a worse score than the best is wrong even when the
// value is right (the file lists the values of several moves).
bool MoveAgrees(const ObfEntry& entry, int32_t move, bool winLossDraw) {
    for (const ObfMoveScore& listed : entry.moves) {
        if (listed.move != move) continue;
        const int32_t best = *entry.BestScore();
        return winLossDraw ? Sign(listed.score) == Sign(best) : listed.score == best;
    }
    return true;
}

// While a position takes long, one line on standard error (when that is a terminal) tells
// which it is and how far the solve has come; redrawn in place, and wiped before the
// position's own line is written.
class Progress {
  public:
    Progress(HostSession& session, size_t total)
        : session_(session), total_(total), shown_(IsTerminal(stderr)) {}

    void Begin(const SuiteLine& item, size_t index) {
        item_ = &item;
        index_ = index;
        start_ = session_.Now();
        lastDrawn_ = start_;
    }
    void Update(const ThinkSnapshot& snapshot) {
        const uint32_t now = session_.Now();
        if (!shown_ || now - lastDrawn_ < PROGRESS_REDRAW_MS) return;
        lastDrawn_ = now;
        drawn_ = true;
        std::fprintf(
            stderr, "\rsolving line %d (%zu of %zu, %d empty): %s  %" PRIu64 " nodes  %ss\x1b[K",
            item_->lineNumber, index_ + 1, total_, CountEmpties(item_->entry.position.board),
            snapshot.label.empty() ? "-" : snapshot.label.c_str(), snapshot.nodes,
            Seconds(now - start_).c_str());
        std::fflush(stderr);
    }
    void End() {
        if (!drawn_) return;
        std::fprintf(stderr, "\r\x1b[K");
        std::fflush(stderr);
        drawn_ = false;
    }

  private:
    HostSession& session_;
    size_t total_;
    bool shown_;
    bool drawn_ = false;
    const SuiteLine* item_ = nullptr;
    size_t index_ = 0;
    uint32_t start_ = 0;
    uint32_t lastDrawn_ = 0;
};

// A position solved and compared with what its line claims.
struct Checked {
    Judgement outcome;
    Verdict verdict = Verdict::Differs;
    std::string note;  // why it agrees or differs where the columns do not tell
    uint64_t nodes = 0;
};

Checked Check(HostSession& session, const ObfEntry& entry, bool winLossDraw,
              const PollCallback& onPoll) {
    const Position& position = entry.position;
    Checked checked;
    checked.outcome = JudgeBySolving(session, position, winLossDraw, onPoll);
    const Judgement& outcome = checked.outcome;
    checked.nodes = outcome.nodes;
    const std::optional<int32_t> expected = entry.BestScore();
    if (outcome.stopped) {
        checked.verdict = Verdict::OutOfTime;
        return checked;
    }
    if (!expected) {
        checked.verdict = Verdict::Unpublished;
    } else if ((winLossDraw ? Sign(outcome.score) == Sign(*expected)
                            : outcome.score == *expected) &&
               MoveAgrees(entry, outcome.move, winLossDraw)) {
        checked.verdict = Verdict::Agrees;
    } else if (!winLossDraw && Sign(outcome.score) == Sign(*expected) &&
               MoveAgrees(entry, outcome.move, false)) {
        // Both rules agree on who wins; the file may count the empty squares that the best
        // line leaves for the winner, as published suites do.
        const std::optional<Position> end =
            EndOfBestLine(session, position, outcome.move, onPoll, checked.nodes);
        if (!end) {
            checked.note = "the best line could not be played out in the time given";
        } else if (FinalScore(end->board, position.side) == outcome.score) {
            const int32_t counted = FinalScoreWinnerTakesEmpties(end->board, position.side);
            const std::string line =
                Cat("the engine's best line ends with ", EmptySquares(CountEmpties(end->board)),
                    ": ", Signed(outcome.score), " with them counted for nobody, ", Signed(counted),
                    " given to the winner");
            if (counted == *expected) {
                checked.verdict = Verdict::AgreesWhenWinnerTakesEmpties;
                checked.note = line + ", as the file counts";
            } else {
                checked.note = line + ", and the file has " + Signed(*expected);
            }
        }
    }
    if (checked.verdict != Verdict::Differs && !winLossDraw) {
        const std::string value =
            ScoreFor(outcome.score, ScoreScale::ExactDiscs, SideName(position.side));
        if (value.find("wipe-out") != std::string::npos) {
            checked.note += Cat(checked.note.empty() ? "" : "; ", value);
        }
    }
    return checked;
}

Parsed<std::vector<SuiteLine>> ReadSuite(const std::string& path) {
    using Result = Parsed<std::vector<SuiteLine>>;
    std::vector<SuiteLine> suite;
    const std::optional<std::string> refused = ReadTextLines(
        path, TEXT_FILE_LONGEST_LINE,
        [&](std::string_view line, size_t number) -> std::optional<std::string> {
            const Parsed<std::optional<ObfEntry>> entry = ParseObfLine(line);
            if (!entry.ok()) return Cat(path, ":", std::to_string(number), ": ", entry.error());
            if (entry.value()) {
                suite.push_back({static_cast<int32_t>(number), std::string(line), *entry.value()});
            }
            return std::nullopt;
        });
    if (refused) return Result::Fail(*refused);
    if (suite.empty()) return Result::Fail(path + ": no positions in the file");
    return Result::Ok(std::move(suite));
}

// The options of `solve` and of its workers (which take no FILE).
Parsed<SolveOptions> ReadOptions(const Arguments& arguments, bool worker) {
    using Result = Parsed<SolveOptions>;
    SolveOptions options;
    if (worker && !arguments.positional.empty()) {
        return Result::Fail("a worker takes no FILE: its positions come on its input");
    }
    if (!worker) {
        if (arguments.positional.size() != 1) {
            return Result::Fail(Cat("give exactly one FILE (", USAGE, ")"));
        }
        options.path = arguments.positional.front();
    }
    options.winLossDraw = arguments.Has("wld");
    options.wide = arguments.Has("wide");
    if (const auto value = arguments.Value("time")) {
        const Parsed<double> seconds = ParseSecondsFlag("time", *value);
        if (!seconds.ok()) return Result::Fail(seconds.error());
        options.seconds = *value;
        options.limitMs = Milliseconds(seconds.value());
    }
    if (const auto value = arguments.Value("jobs")) {
        const Parsed<int32_t> jobs = ParseJobs(*value, UsableProcessors());
        if (!jobs.ok()) return Result::Fail(jobs.error());
        options.jobs = jobs.value();
    }
    if (const auto value = arguments.Value("shard")) {
        const Parsed<Shard> shard = ParseShard(*value);
        if (!shard.ok()) return Result::Fail(shard.error());
        options.shard = shard.value();
    }
    if (const auto value = arguments.Value("worker-silence")) {
        const Parsed<double> seconds = ParseSecondsFlag("worker-silence", *value);
        if (!seconds.ok()) return Result::Fail(seconds.error());
        if (seconds.value() < LEAST_SILENCE_SECONDS) {
            return Result::Fail("--worker-silence: " + Quoted(*value) +
                                " is below a second (a worker reports four times a second)");
        }
        options.silenceLimitMs = Milliseconds(seconds.value());
    }
    return Result::Ok(std::move(options));
}

// The moves a line lists must be legal, and the position within the solve's reach; a
// message naming the line when one is not.
std::optional<std::string> SuiteError(HostSession& session, const std::string& path,
                                      const std::vector<SuiteLine>& suite) {
    for (const SuiteLine& item : suite) {
        for (const ObfMoveScore& listed : item.entry.moves) {
            const bool legal =
                listed.move == PASS
                    ? !session.HasLegalMove(item.entry.position, item.entry.position.side)
                    : session.Flips(item.entry.position, listed.move) > 0;
            if (!legal) {
                return path + ":" + std::to_string(item.lineNumber) + ": move " +
                       UpperMoveName(listed.move) + " is not legal in this position";
            }
        }
        // The module's solve stops short of the empty board: nothing would be computed.
        const int32_t empties = CountEmpties(item.entry.position.board);
        if (empties > MOST_SOLVED_EMPTIES) {
            return Cat(path, ":", std::to_string(item.lineNumber), ": the position has ",
                       std::to_string(empties),
                       " empty squares; the engine solves positions with at most ",
                       std::to_string(MOST_SOLVED_EMPTIES));
        }
    }
    return std::nullopt;
}

// One position solved here, in the program's own module.
SolvedPosition SolveHere(HostSession& session, const SuiteLine& item, const SolveOptions& options,
                         const std::function<void(const ThinkSnapshot&)>& onSnapshot) {
    const uint32_t start = session.Now();
    const PollCallback onPoll = [&](const ThinkSnapshot& snapshot) {
        onSnapshot(snapshot);
        return !options.limitMs || session.Now() - start < *options.limitMs;
    };
    const Checked checked = Check(session, item.entry, options.winLossDraw, onPoll);
    SolvedPosition solved;
    solved.verdict = checked.verdict;
    // A solve out of time has no value; its best move so far is the midgame's (or the
    // solve's, with a bound), and the note says which. PASS: none was computed.
    const bool stopped = checked.outcome.stopped;
    solved.score = stopped ? 0 : checked.outcome.score;
    solved.move = stopped ? BestMoveSoFar(checked.outcome).value_or(PASS) : checked.outcome.move;
    solved.nodes = checked.nodes;
    solved.elapsedMs = session.Now() - start;
    solved.note = stopped ? OutOfTimeNote(checked.outcome, item.entry.position.side) : checked.note;
    return solved;
}

void PrintHeader(bool winLossDraw, bool wide) {
    std::printf("%s%s", SolveTableTitle(winLossDraw, wide).c_str(), SolveTableHeader(wide).c_str());
}

// What happened to the workers that had a position, as the note under its line.
std::string WorkerTroubleNote(const SolvedPosition& solved) {
    std::string note;
    for (const std::string& failure : solved.workerFailures)
        note += Cat(note.empty() ? "" : "; then ", failure);
    return note + (solved.verdict == Verdict::Lost ? "; the position was not solved"
                                                   : "; solved again in a new worker");
}

// A position's line (and the note under it), counted in the tally.
void PrintPosition(const SuiteLine& item, const SolvedPosition& solved, bool winLossDraw, bool wide,
                   SuiteTally& tally) {
    const Position& position = item.entry.position;
    const std::optional<int32_t> expected = item.entry.BestScore();
    ++tally.positions;
    tally.nodes += solved.nodes;
    if (!solved.workerFailures.empty()) ++tally.workerTrouble;
    std::string result = "DIFFERS";
    switch (solved.verdict) {
        case Verdict::Agrees:
            ++tally.agree;
            result = "ok";
            break;
        case Verdict::AgreesWhenWinnerTakesEmpties:
            ++tally.agree;
            ++tally.agreeByFileRule;
            result = AgreesByFileRuleResult(wide);
            break;
        case Verdict::Differs:
            ++tally.differ;
            break;
        case Verdict::Unpublished:
            ++tally.unpublished;
            result = "solved";
            break;
        case Verdict::OutOfTime:
            ++tally.outOfTime;
            result = "OUT OF TIME";
            break;
        case Verdict::Lost:
            ++tally.lost;
            result = "NOT SOLVED";
            break;
    }
    const bool found = solved.verdict != Verdict::OutOfTime && solved.verdict != Verdict::Lost;
    SolveRow row;
    row.lineNumber = item.lineNumber;
    row.position = position;
    row.expected = expected;
    row.winLossDraw = winLossDraw;
    if (found) row.found = solved.score;
    if (found || (solved.verdict == Verdict::OutOfTime && solved.move != PASS)) {
        row.move = solved.move;
    }
    row.nodes = solved.nodes;
    row.elapsedMs = solved.elapsedMs;
    row.result = result;
    std::printf("%s", SolveTableRow(row, wide).c_str());
    if (!solved.note.empty()) std::printf("%s", SolveTableNote(solved.note, wide).c_str());
    if (!solved.workerFailures.empty()) {
        std::printf("%s", SolveTableNote(WorkerTroubleNote(solved), wide).c_str());
    }
}

void PrintSummary(const SuiteTally& tally, bool winLossDraw, bool wide) {
    std::string extra;
    if (tally.unpublished > 0) {
        extra += Cat(", ", std::to_string(tally.unpublished), " without a published value");
    }
    if (tally.outOfTime > 0) extra += Cat(", ", std::to_string(tally.outOfTime), " out of time");
    if (tally.lost > 0) extra += Cat(", ", std::to_string(tally.lost), " not solved");
    const uint64_t speed = tally.milliseconds == 0 ? 0 : tally.nodes / tally.milliseconds;
    char summary[512];
    std::snprintf(
        summary, sizeof summary,
        "%d positions, %d agree, %d differ%s; %" PRIu64 " nodes in %ss, %" PRIu64 " kN/s (%s)",
        tally.positions, tally.agree, tally.differ, extra.c_str(), tally.nodes,
        Seconds(tally.milliseconds).c_str(), speed, winLossDraw ? "win/loss/draw" : "exact");
    std::string closing = summary;
    // Too long for 80 columns: the counts on one line, the work on the next.
    if (!wide && closing.size() > 79) closing.replace(closing.find("; "), 2, ";\n");
    if (tally.agreeByFileRule > 0) {
        closing += Cat("\n", std::to_string(tally.agreeByFileRule),
                       " of the agreements hold when the empty squares go to the winner, as "
                       "the file counts them");
    }
    std::printf("%s", wide ? (closing + "\n").c_str() : Wrapped(closing).c_str());
    if (tally.workerTrouble > 0) {
        const bool one = tally.workerTrouble == 1;
        std::printf("%d %s taken from workers that ended before they answered\n",
                    tally.workerTrouble, one ? "position was" : "positions were");
    }
}

int ExitStatus(const SuiteTally& tally) {
    if (tally.lost > 0 || tally.workerTrouble > 0) return EXIT_WORKER_FAILED;
    return tally.differ == 0 && tally.outOfTime == 0 ? 0 : EXIT_MISMATCH;
}

// Every position in this process, one after another. False when output failed.
bool SolveEachHere(HostSession& session, const std::vector<SuiteLine>& suite,
                   const SolveOptions& options, SuiteTally& tally) {
    Progress progress(session, suite.size());
    for (size_t index = 0; index < suite.size(); ++index) {
        const SuiteLine& item = suite[index];
        progress.Begin(item, index);
        const SolvedPosition solved =
            SolveHere(session, item, options,
                      [&](const ThinkSnapshot& snapshot) { progress.Update(snapshot); });
        progress.End();
        tally.milliseconds += solved.elapsedMs;
        PrintPosition(item, solved, options.winLossDraw, options.wide, tally);
        // A long suite stops as soon as nobody receives its lines.
        if (OutputFailed()) return false;
    }
    return true;
}

// How the workers are started: the program itself as "solve-worker", with the options
// that bear on a solve, and the silence that takes one for hung.
PoolSettings WorkerPoolSettings(const SolveOptions& options, const Arguments& arguments,
                                size_t positions) {
    PoolSettings settings;
    settings.workers = static_cast<int32_t>(std::min<size_t>(options.jobs, positions));
    settings.silenceLimitMs =
        options.silenceLimitMs + (options.limitMs ? *options.limitMs : uint32_t{0});
    settings.arguments = {"solve-worker"};
    if (options.winLossDraw) settings.arguments.push_back("--wld");
    for (const char* option : {"time", "module"}) {
        if (const auto value = arguments.Value(option)) {
            settings.arguments.insert(settings.arguments.end(), {Cat("--", option), *value});
        }
    }
    return settings;
}

// The positions with more empty squares first (each one more costs about three times as
// much), in the file's order among equals: the workers then end their last positions close
// together, instead of one solving the suite's longest while the others wait.
std::vector<size_t> LongestFirst(const std::vector<SuiteLine>& suite) {
    std::vector<size_t> order(suite.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return CountEmpties(suite[a].entry.position.board) >
               CountEmpties(suite[b].entry.position.board);
    });
    return order;
}

// The positions spread over worker processes, each with its own module; the lines come out
// in the file's order as the results arrive. The time is the wall time of the whole.
int SolveWithWorkers(const std::vector<SuiteLine>& suite, const SolveOptions& options,
                     const Arguments& arguments, SuiteTally& tally) {
    std::vector<std::optional<SolvedPosition>> results(suite.size());
    bool outputFailed = false;
    JobsInOrder jobs;
    jobs.command = NAME;
    jobs.pool = WorkerPoolSettings(options, arguments, suite.size());
    jobs.done = "solved";
    jobs.doing = "solving";
    jobs.item = "line";
    for (const SuiteLine& item : suite) {
        jobs.requests.push_back(item.text);
        jobs.names.push_back(item.lineNumber);
    }
    jobs.pool.handOutOrder = LongestFirst(suite);
    jobs.accepts = [](size_t, const std::string& payload) {
        return ParseSolvedPosition(payload).has_value();
    };
    jobs.keep = [&](size_t job, JobReply reply) {
        SolvedPosition& solved = results[job].emplace();
        if (reply.payload) {
            solved = *ParseSolvedPosition(*reply.payload);
        } else {
            solved.verdict = Verdict::Lost;
        }
        solved.workerFailures = std::move(reply.failures);
    };
    jobs.show = [&](size_t job) {
        PrintPosition(suite[job], *results[job], options.winLossDraw, options.wide, tally);
        outputFailed = OutputFailed();
        return !outputFailed;
    };
    const std::optional<JobsOutcome> outcome = RunJobsInOrder(jobs);
    if (!outcome) return EXIT_INTERRUPTED;
    tally.milliseconds = outcome->wallMs;
    std::fprintf(stderr, "orvane %s: %d workers (%d processes started), %s\n", NAME,
                 outcome->workers, outcome->pool.processesStarted,
                 ResidentText(outcome->pool).c_str());
    if (outputFailed) return ReportOutputFailure(NAME);
    return 0;
}

// `solve --summary OUTPUT...`: the shards' figures added up into the summary of the whole.
int SummariseShards(const std::vector<std::string>& paths) {
    if (paths.empty())
        return Report(NAME, Cat("--summary reads shard outputs: give them (", USAGE, ")"));
    ShardLines<ShardFigures> lines;
    lines.prefix = "shard ";
    lines.run = "run";
    lines.writer = "solve --shard";
    lines.parse = ParseShardFiguresLine;
    lines.sameRun = [](const ShardFigures& first, const ShardFigures& line) {
        return line.suitePositions == first.suitePositions && line.winLossDraw == first.winLossDraw;
    };
    const Parsed<std::vector<ShardFigures>> shards = ReadShardOutputs(paths, lines);
    if (!shards.ok()) return Report(NAME, shards.error());
    const ShardFigures& first = shards.value().front();
    SuiteTally whole;
    for (const ShardFigures& shard : shards.value())
        whole.Add(shard.tally);
    if (whole.positions != first.suitePositions) {
        return Report(NAME,
                      Cat("the shards hold ", std::to_string(whole.positions), " of the suite's ",
                          std::to_string(first.suitePositions), " positions"));
    }
    PrintSummary(whole, first.winLossDraw, false);
    std::printf("from %zu shards; the time is the sum of theirs\n", shards.value().size());
    return ExitStatus(whole);
}

}  // namespace

int RunSolve(const Arguments& arguments) {
    const Parsed<SolveOptions> read = ReadOptions(arguments, false);
    if (arguments.Has("summary")) return SummariseShards(arguments.positional);
    if (!read.ok()) return Report(NAME, read.error());
    const SolveOptions& options = read.value();

    const Parsed<std::vector<SuiteLine>> readSuite = ReadSuite(options.path);
    if (!readSuite.ok()) return Report(NAME, readSuite.error());
    std::vector<SuiteLine> suite;
    for (size_t index = 0; index < readSuite.value().size(); ++index) {
        if (options.shard.Takes(index)) suite.push_back(readSuite.value()[index]);
    }

    const Parsed<HostSession*> opened = OpenSession(arguments);
    if (!opened.ok()) return Report(NAME, opened.error(), EXIT_NO_ENGINE);
    HostSession& session = *opened.value();
    if (const auto error = SuiteError(session, options.path, suite)) return Report(NAME, *error);

    PrintHeader(options.winLossDraw, options.wide);
    SuiteTally tally;
    if (options.jobs > 1 && suite.size() > 1) {
        const int status = SolveWithWorkers(suite, options, arguments, tally);
        if (status != 0) return status;
    } else if (!SolveEachHere(session, suite, options, tally)) {
        return ReportOutputFailure(NAME);
    }
    PrintSummary(tally, options.winLossDraw, options.wide);
    if (!options.shard.whole()) {
        std::printf("%s\n",
                    ShardFiguresLine({options.shard, static_cast<int32_t>(readSuite.value().size()),
                                      options.winLossDraw, tally})
                        .c_str());
    }
    return ExitStatus(tally);
}

// `orvane solve-worker [--wld] [--time S] [--module PATH]`: solves the suite lines the
// parent hands it, one at a time.
int RunSolveWorker(const Arguments& arguments) {
    const Parsed<SolveOptions> read = ReadOptions(arguments, true);
    if (!read.ok()) return Report(NAME, read.error());
    const SolveOptions& options = read.value();
    const Parsed<HostSession*> opened = OpenSession(arguments);
    if (!opened.ok()) return Report(NAME, opened.error(), EXIT_NO_ENGINE);
    HostSession& session = *opened.value();
    return ServeJobs([&](const std::string& payload,
                         const ProgressSignal& progress) -> std::optional<std::string> {
        const Parsed<std::optional<ObfEntry>> entry = ParseObfLine(payload);
        if (!entry.ok() || !entry.value()) return std::nullopt;
        const SuiteLine item{0, payload, *entry.value()};
        return SolvedPositionText(
            SolveHere(session, item, options, [&](const ThinkSnapshot&) { progress(); }));
    });
}

}  // namespace orvane::cli
