#include "cli/nboard/NboardSession.h"
#include "cli/formats/Text.h"

#include <algorithm>
#include <cstdio>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
#include "cli/formats/Square.h"
#include "cli/session/Levels.h"

namespace orvane::cli {
namespace {

constexpr int32_t DEFAULT_DEPTH = 6;
constexpr double MIDGAME_UNITS_PER_SHOWN = 10.0;
// The level of the answer a "go" gives when it was stopped before its first result: one ply.
constexpr int32_t SHALLOWEST_LEVEL = OrvaneLevel(1, 0);

// The depth mark of a "search" line: the plies of a midgame think, 100% for an exact
// solve, 100%W for a win/loss/draw solve.
std::string DepthMark(const Judgement& judgement, int32_t plies) {
    if (judgement.scale == ScoreScale::ExactDiscs) return "100%";
    if (judgement.scale == ScoreScale::WinLossDraw) return "100%W";
    return std::to_string(plies);
}

// One step of a hint's deepening, each a complete result: a midgame depth, or one of the
// solves that the level ends with.
struct HintStep {
    int32_t plies;  // of a midgame step; 0 for a solve
    ScoreScale scale;
};

// The midgame depths from `firstPlies` to the level's depth (at least `firstPlies`) that
// stay below the empty squares, then the win/loss/draw and exact solves the level reaches.
std::vector<HintStep> HintSteps(int32_t asked, int32_t empties, int32_t firstPlies) {
    // A depth that reaches the end stands for the solve (see LevelThatSearches).
    const int32_t level = LevelThatSearches(asked, empties);
    const int32_t depth = std::max(OrvaneLevelDepth(level), firstPlies);
    const int32_t threshold = OrvaneLevelThreshold(level);
    std::vector<HintStep> steps;
    for (int32_t plies = firstPlies; plies <= depth && plies < empties; ++plies)
        steps.push_back({plies, ScoreScale::EvaluationUnits});
    if (empties <= threshold) steps.push_back({0, ScoreScale::WinLossDraw});
    if (empties <= threshold - ORVANE_WLD_SPAN) steps.push_back({0, ScoreScale::ExactDiscs});
    return steps;
}

// The level of a hint step's think on a position, `pliesBefore` plies below the position
// the hint is for.
LevelChoice StepLevel(const HintStep& step, int32_t pliesBefore) {
    return [step, pliesBefore](const Position& at) {
        const int32_t empties = CountEmpties(at.board);
        if (step.scale == ScoreScale::WinLossDraw) return MeasuredSolveLevel(empties, true);
        if (step.scale == ScoreScale::ExactDiscs) return MeasuredSolveLevel(empties);
        return OrvaneLevel(step.plies - pliesBefore, 0);
    };
}

// A move's judgement from the judgement of the position after it, on the scale of the
// step: a position solved on the way (a game the move ends, or a last empty square) counts
// 1000 units per disc in the midgame, as the search counts it, and by its sign in a
// win/loss/draw solve.
Judgement MoveJudgement(int32_t move, Judgement after, ScoreScale stepScale) {
    after.move = move;
    if (after.score == NO_SCORE) return after;
    after.score = -after.score;
    if (after.scale != stepScale && stepScale == ScoreScale::EvaluationUnits) {
        const int32_t discs =
            after.scale == ScoreScale::ExactDiscs ? after.score : Sign(after.score);
        after.score = discs * MIDGAME_DISC_UNITS;
    } else if (after.scale != stepScale && stepScale == ScoreScale::WinLossDraw) {
        after.score = Sign(after.score);
    }
    after.scale = stepScale;
    return after;
}

}  // namespace

NboardSession::NboardSession(HostSession& host, LineQueue& input, std::FILE* output)
    : host_(host),
      input_(input),
      output_(output),
      position_(InitialPosition()),
      game_{InitialPosition()},
      depth_(DEFAULT_DEPTH),
      level_(NboardDepthLevel(DEFAULT_DEPTH)) {}

void NboardSession::Send(const std::string& line) {
    std::fputs(OneLine(line).c_str(), output_);
    std::fputc('\n', output_);
    // Output that cannot be written ends the session (the program then says so, status 4);
    // output that is not read blocks here, and the input queue stops growing meanwhile.
    if (std::fflush(output_) != 0 || std::ferror(output_) != 0) quit_ = true;
}

void NboardSession::Status(const std::string& text) {
    Send("status " + text);
}

void NboardSession::Run() {
    while (!quit_) {
        std::optional<NboardCommand> command = std::move(pending_);
        pending_.reset();
        if (!command) {
            const std::optional<InputLine> line = input_.Pop();
            if (!line) return;
            command = Read(*line);
        }
        if (command) Handle(*command);
    }
}

std::optional<NboardCommand> NboardSession::Read(const InputLine& line) {
    if (line.tooLong) {
        Status("error: a line longer than " + std::to_string(LineQueue::LINE_LIMIT) +
               " bytes is ignored: " + Quoted(line.text));
        return std::nullopt;
    }
    Parsed<NboardCommand> command = ParseNboardLine(line.text);
    if (!command.ok()) {
        Status("error: " + command.error());
        return std::nullopt;
    }
    switch (command.value().verb) {
        case NboardVerb::Empty:
            return std::nullopt;
        case NboardVerb::Unknown:
            Status("error: unknown command " + Quoted(command.value().word) + ", ignored");
            return std::nullopt;
        case NboardVerb::SetUnknown:
            Status("error: unknown setting " + Quoted(command.value().word) + ", ignored");
            return std::nullopt;
        default:
            return std::move(command.value());
    }
}

void NboardSession::Handle(const NboardCommand& command) {
    switch (command.verb) {
        case NboardVerb::Empty:
        case NboardVerb::Unknown:
        case NboardVerb::SetUnknown:
        case NboardVerb::SetContempt:  // accepted; the engine plays no contempt
            return;
        case NboardVerb::Nboard:
            Send("set myname Orvane");
            return;
        case NboardVerb::SetDepth:
            depth_ = static_cast<int32_t>(command.number);
            level_ = NboardDepthLevel(depth_);
            return;
        case NboardVerb::SetGame:
            SetGame(command.game);
            return;
        case NboardVerb::Move:
            PlayMove(command.move);
            return;
        case NboardVerb::Hint:
            Hint(static_cast<int32_t>(command.number));
            return;
        case NboardVerb::Go:
            Go();
            return;
        case NboardVerb::Ping:
            // Any search was stopped when this line arrived; nothing of it follows.
            Send("pong " + std::to_string(command.number));
            return;
        case NboardVerb::Learn:
            Send("learned");
            return;
        case NboardVerb::Analyze:
            Analyze();
            return;
        case NboardVerb::Quit:
            quit_ = true;
            return;
    }
}

std::string NboardSession::ApplyRecorded(Position& position, int32_t side, int32_t move,
                                         int32_t& mover) {
    const int32_t toMove = position.side;
    const hostkit::ListedMoveOutcome played = host_.PlayListed(position, move, side);
    mover = played.mover;
    if (played.fault == hostkit::MoveFault::None) return "";
    return RefusedMoveText(UpperMoveName(move), played, toMove);
}

void NboardSession::ChargeClock(int32_t side, const RecordedMove& move) {
    usedSeconds_[SideIndex(side)] += move.seconds.value_or(0.0);
    ++movesMade_[SideIndex(side)];
}

void NboardSession::SetGame(const GgfGame& game) {
    std::vector<Position> positions{game.start};
    Position position = game.start;
    for (size_t i = 0; i < game.moves.size(); ++i) {
        const GgfMove& move = game.moves[i];
        int32_t mover = 0;
        const std::string error = ApplyRecorded(position, move.side, move.recorded.move, mover);
        if (!error.empty()) {
            Status("error: set game: move " + std::to_string(i + 1) + " (" +
                   UpperMoveName(move.recorded.move) + "): " + error +
                   "; the position is unchanged");
            return;
        }
        positions.push_back(position);
    }
    game_ = std::move(positions);
    position_ = position;
    const ReadClock clock = ParseGameClock(game.clock);
    if (!clock.ok) {
        Status("error: set game: TI " + Quoted(game.clock) +
               " is not a clock the engine reads; it plays without one");
    }
    clock_ = clock.clock;
    usedSeconds_[0] = usedSeconds_[1] = 0.0;
    movesMade_[0] = movesMade_[1] = 0;
    for (const GgfMove& move : game.moves)
        ChargeClock(move.side, move.recorded);
}

void NboardSession::PlayMove(const RecordedMove& move) {
    Position position = position_;
    int32_t side = 0;
    const std::string error = ApplyRecorded(position, 0, move.move, side);
    if (!error.empty()) {
        Status("error: move " + UpperMoveName(move.move) + ": " + error);
        return;
    }
    position_ = position;
    game_.push_back(position);
    ChargeClock(side, move);
}

bool NboardSession::KeepSearching() {
    if (quit_) return false;
    while (std::optional<InputLine> line = input_.TryPop()) {
        std::optional<NboardCommand> command = Read(*line);
        if (command && InterruptsSearch(command->verb)) {
            pending_ = std::move(command);
            return false;
        }
    }
    if (input_.Ended()) return false;
    return !(deadline_ && Clock::now() >= *deadline_);
}

Judgement NboardSession::JudgeAt(const Position& position, const LevelChoice& levelOf,
                                 bool reportPhases) {
    std::string lastLabel;
    const PollCallback onPoll = [&](const ThinkSnapshot& snapshot) {
        if (!KeepSearching()) return false;
        if (reportPhases && !snapshot.label.empty() && snapshot.label != lastLabel) {
            lastLabel = snapshot.label;
            Status("thinking: " + snapshot.label);
        }
        return true;
    };
    const LevelChoice searching = [&levelOf](const Position& at) {
        return LevelThatSearches(levelOf(at), CountEmpties(at.board));
    };
    return Judge(host_, position, searching, onPoll);
}

std::string NboardSession::EvalText(const Judgement& judgement) const {
    if (judgement.score == NO_SCORE) return "";
    if (const auto discs = DiscDifference(judgement.score, judgement.scale)) {
        return std::to_string(*discs);
    }
    if (judgement.scale == ScoreScale::WinLossDraw) return std::to_string(Sign(judgement.score));
    if (judgement.scale != ScoreScale::EvaluationUnits) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", judgement.score / MIDGAME_UNITS_PER_SHOWN);
    return text;
}

std::string NboardSession::EvalNumber(const Judgement& judgement) const {
    const std::string eval = EvalText(judgement);
    return eval.empty() ? "0" : eval;
}

void NboardSession::Go() {
    if (host_.GameOver(position_)) {
        Status("error: go: the game is over");
        return;
    }
    if (clock_) {
        const size_t side = SideIndex(position_.side);
        const std::chrono::duration<double> budget(MoveBudgetSeconds(
            *clock_, usedSeconds_[side], movesMade_[side], CountEmpties(position_.board)));
        deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(budget);
    }
    const int32_t level = level_;
    Judgement judgement = JudgeAt(
        position_, [level](const Position&) { return level; }, true);
    deadline_.reset();
    if (pending_) return;
    if (judgement.score == NO_SCORE) {
        // Stopped by the clock or the end of input before its first result: a one-ply
        // search answers, in no time to speak of.
        const LevelChoice shallowest = [](const Position& at) {
            return LevelThatSearches(SHALLOWEST_LEVEL, CountEmpties(at.board));
        };
        Judgement quick =
            Judge(host_, position_, shallowest, [](const ThinkSnapshot&) { return true; });
        quick.nodes += judgement.nodes;
        quick.elapsedMs += judgement.elapsedMs;
        judgement = quick;
    }
    if (judgement.score == NO_SCORE) {
        Status("error: go: the engine could not start a search");
        return;
    }
    Send("nodestats " + std::to_string(judgement.nodes) + " " + Seconds(judgement.elapsedMs));
    Status("");
    Send("=== " + UpperMoveName(judgement.move) + "/" + EvalText(judgement) + "/" +
         Seconds(judgement.elapsedMs));
}

void NboardSession::Hint(int32_t count) {
    if (host_.GameOver(position_)) {
        Status("error: hint: the game is over");
        return;
    }
    if (count > 1) {
        HintMoves(count);
        return;
    }
    // Deepening one think at a time, each a complete result with its best move.
    Status("thinking");
    for (const HintStep& step : HintSteps(level_, CountEmpties(position_.board), 1)) {
        const Judgement judgement = JudgeAt(position_, StepLevel(step, 0), false);
        // A stopped hint tells the GUI that the engine waits again.
        if (pending_ || judgement.stopped) break;
        Send("search " + UpperMoveName(judgement.move) + " " + EvalNumber(judgement) + " 0 " +
             DepthMark(judgement, step.plies));
    }
    Status("");
}

void NboardSession::HintMoves(int32_t count) {
    std::vector<int32_t> moves = host_.LegalMoves(position_);
    if (moves.empty()) moves.push_back(PASS);
    std::vector<Position> children;
    for (const int32_t move : moves) {
        Position child = position_;
        host_.Play(child, move);
        children.push_back(child);
    }
    // The position after a move is searched a ply less deep than the position before it,
    // and at least one ply: the first midgame step is two plies.
    Status("thinking");
    for (const HintStep& step : HintSteps(level_, CountEmpties(position_.board), 2)) {
        std::vector<Judgement> judged;
        for (size_t i = 0; i < moves.size(); ++i) {
            const Judgement after = JudgeAt(children[i], StepLevel(step, 1), false);
            if (pending_ || after.stopped) {
                Status("");  // the engine waits again
                return;
            }
            judged.push_back(MoveJudgement(moves[i], after, step.scale));
        }
        std::stable_sort(judged.begin(), judged.end(),
                         [](const Judgement& a, const Judgement& b) { return a.score > b.score; });
        judged.resize(std::min(judged.size(), static_cast<size_t>(count)));
        for (const Judgement& judgement : judged) {
            Send("search " + UpperMoveName(judgement.move) + " " + EvalNumber(judgement) + " 0 " +
                 DepthMark(judgement, step.plies));
        }
    }
    Status("");
}

void NboardSession::Analyze() {
    Status("analysing");
    const int32_t level = level_;
    for (size_t index = game_.size(); index-- > 0;) {
        const Judgement judgement = JudgeAt(
            game_[index], [level](const Position&) { return level; }, false);
        if (pending_ || judgement.stopped) break;  // the engine waits again
        Send("analysis " + std::to_string(index) + " " + EvalNumber(judgement));
    }
    Status("");
}

int RunNboard(const Arguments& arguments) {
    const char* name = "nboard";
    if (!arguments.positional.empty()) {
        return Report(name, "unexpected argument " + Quoted(arguments.positional.front()));
    }
    const Parsed<HostSession*> session = OpenSession(arguments);
    if (!session.ok()) return Report(name, session.error(), EXIT_NO_ENGINE);
    LineQueue input(stdin);
    NboardSession nboard(*session.value(), input, stdout);
    nboard.Run();
    session.value()->StopThink();
    if (input.NotText()) {
        return Report(name, Cat("standard input has a line of more than ",
                                std::to_string(LineQueue::RUN_ON_LIMIT),
                                " bytes without an end: it is not text"));
    }
    return 0;
}

}  // namespace orvane::cli
