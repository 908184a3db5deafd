#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
#include "cli/SolveTable.h"
#include "cli/display/TextWrap.h"
#include "cli/formats/Obf.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"
#include "cli/os/Terminal.h"
#include "cli/session/Levels.h"
#include "cli/session/Solver.h"

namespace orvane::cli {
namespace {

constexpr const char* NAME = "solve";
constexpr const char* USAGE = "usage: orvane solve FILE [--wld] [--time S] [--wide]";
// A test-suite line holds a position and at most a few hundred characters of values.
constexpr size_t LONGEST_LINE = 65536;
constexpr uint32_t PROGRESS_REDRAW_MS = 200;

struct SuiteLine {
    int32_t lineNumber;
    ObfEntry entry;
};

enum class Verdict {
    Agrees,
    AgreesWhenWinnerTakesEmpties,  // the file's own rule of counting explains the difference
    Differs,
    Unpublished,  // solved; the file gives no value to compare with
    OutOfTime,
};

struct Tally {
    int32_t agree = 0;
    int32_t agreeByFileRule = 0;
    int32_t differ = 0;
    int32_t unpublished = 0;
    int32_t outOfTime = 0;
    uint64_t nodes = 0;
    uint64_t milliseconds = 0;
};

int32_t Sign(int32_t value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

std::string Signed(int32_t value) {
    return Cat(value > 0 ? "+" : "", std::to_string(value));
}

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
    checked.outcome = Solve(session, position, winLossDraw, onPoll);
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
    const Parsed<std::vector<std::string>> lines = ReadTextLines(path, LONGEST_LINE);
    if (!lines.ok()) return Result::Fail(lines.error());
    std::vector<SuiteLine> suite;
    for (size_t i = 0; i < lines.value().size(); ++i) {
        const int32_t number = static_cast<int32_t>(i + 1);
        const std::string where = Cat(path, ":", std::to_string(number), ": ");
        const Parsed<std::optional<ObfEntry>> entry = ParseObfLine(lines.value()[i]);
        if (!entry.ok()) return Result::Fail(where + entry.error());
        if (!entry.value()) continue;
        suite.push_back({number, *entry.value()});
    }
    if (suite.empty()) return Result::Fail(path + ": no positions in the file");
    return Result::Ok(std::move(suite));
}

}  // namespace

int RunSolve(const std::vector<std::string>& words) {
    const Parsed<Arguments> parsed =
        ParseArguments(words, {{"wld", false}, {"time", true}, {"wide", false}, {"module", true}});
    if (!parsed.ok()) return Report(NAME, parsed.error());
    const Arguments& arguments = parsed.value();
    if (arguments.positional.size() != 1) {
        return Report(NAME, Cat("give exactly one FILE (", USAGE, ")"));
    }
    const std::string& path = arguments.positional.front();
    const bool winLossDraw = arguments.Has("wld");
    const bool wide = arguments.Has("wide");
    std::optional<uint32_t> limitMs;
    if (const auto value = arguments.Value("time")) {
        const Parsed<double> seconds = ParseSecondsFlag("time", *value);
        if (!seconds.ok()) return Report(NAME, seconds.error());
        limitMs = Milliseconds(seconds.value());
    }

    const Parsed<std::vector<SuiteLine>> read = ReadSuite(path);
    if (!read.ok()) return Report(NAME, read.error());
    const std::vector<SuiteLine>& suite = read.value();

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
        // The module's solve stops short of the empty board: nothing would be computed.
        const int32_t empties = CountEmpties(item.entry.position.board);
        if (empties > MOST_SOLVED_EMPTIES) {
            return Report(NAME, Cat(path, ":", std::to_string(item.lineNumber),
                                    ": the position has ", std::to_string(empties),
                                    " empty squares; the engine solves positions with at most ",
                                    std::to_string(MOST_SOLVED_EMPTIES)));
        }
    }

    std::printf("%s%s", SolveTableTitle(winLossDraw, wide).c_str(), SolveTableHeader(wide).c_str());
    Tally tally;
    Progress progress(session, suite.size());
    for (size_t index = 0; index < suite.size(); ++index) {
        const SuiteLine& item = suite[index];
        const Position& position = item.entry.position;
        progress.Begin(item, index);
        const uint32_t start = session.Now();
        const PollCallback onPoll = [&](const ThinkSnapshot& snapshot) {
            progress.Update(snapshot);
            return !limitMs || session.Now() - start < *limitMs;
        };
        const Checked checked = Check(session, item.entry, winLossDraw, onPoll);
        const Judgement& outcome = checked.outcome;
        const std::optional<int32_t> expected = item.entry.BestScore();
        const uint64_t nodes = checked.nodes;
        const std::string& note = checked.note;
        progress.End();
        tally.nodes += nodes;
        tally.milliseconds += session.Now() - start;
        std::string result = "DIFFERS";
        switch (checked.verdict) {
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
        }
        SolveRow row;
        row.lineNumber = item.lineNumber;
        row.position = position;
        row.expected = expected;
        row.winLossDraw = winLossDraw;
        row.outcome = outcome;
        row.nodes = nodes;
        row.elapsedMs = session.Now() - start;
        row.result = result;
        std::printf("%s", SolveTableRow(row, wide).c_str());
        if (checked.verdict == Verdict::OutOfTime) {
            std::printf("%s", SolveTableNote(OutOfTimeNote(outcome, position.side), wide).c_str());
        }
        if (!note.empty()) std::printf("%s", SolveTableNote(note, wide).c_str());
        // A long suite stops as soon as nobody receives its lines.
        if (OutputFailed()) return ReportOutputFailure(NAME);
    }
    std::string extra;
    if (tally.unpublished > 0) {
        extra += Cat(", ", std::to_string(tally.unpublished), " without a published value");
    }
    if (tally.outOfTime > 0) extra += Cat(", ", std::to_string(tally.outOfTime), " out of time");
    const uint64_t speed = tally.milliseconds == 0 ? 0 : tally.nodes / tally.milliseconds;
    char summary[512];
    std::snprintf(
        summary, sizeof summary,
        "%zu positions, %d agree, %d differ%s; %" PRIu64 " nodes in %ss, %" PRIu64 " kN/s (%s)",
        suite.size(), tally.agree, tally.differ, extra.c_str(), tally.nodes,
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
    return tally.differ == 0 && tally.outOfTime == 0 ? 0 : EXIT_MISMATCH;
}

}  // namespace orvane::cli
