#include "cli/nboard/NboardSession.h"
#include "cli/formats/Text.h"

#include <cstdio>

#include "cli/ProgramSupport.h"
#include "cli/formats/Square.h"
#include "cli/session/Levels.h"

namespace orvane::cli {
namespace {

constexpr int32_t DEFAULT_DEPTH = 6;
constexpr double MIDGAME_UNITS_PER_SHOWN = 10.0;

// The depth mark of a "search" line: the plies of a midgame think, 100% for an exact
// solve, 100%W for a win/loss/draw solve.
std::string DepthMark(const Judgement& judgement, int32_t plies) {
    if (judgement.scale == ScoreScale::ExactDiscs) return "100%";
    if (judgement.scale == ScoreScale::WinLossDraw) return "100%W";
    return std::to_string(plies);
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
    std::fflush(output_);
}

void NboardSession::Status(const std::string& text) {
    Send("status " + text);
}

void NboardSession::Run() {
    while (!quit_) {
        const std::optional<std::string> line = input_.Pop();
        if (!line) return;
        const Parsed<NboardCommand> command = ParseNboardLine(*line);
        if (!command.ok()) {
            Status("error: " + command.error());
            continue;
        }
        Handle(command.value());
    }
}

void NboardSession::Handle(const NboardCommand& command) {
    switch (command.verb) {
        case NboardVerb::Empty:
        case NboardVerb::Ignored:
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
            Hint();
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

std::string NboardSession::ApplyRecorded(Position& position, int32_t side, int32_t move) {
    if (side != position.side) {
        // A record may leave out a forced pass.
        if (host_.HasLegalMove(position, position.side)) {
            return SideName(side) + " moves but " + SideName(position.side) + " is to move";
        }
        position.side = side;
    }
    if (host_.Play(position, move)) return "";
    if (move == PASS) return SideName(side) + " passes but has a legal move";
    return UpperMoveName(move) + " is not a legal move for " + SideName(side);
}

void NboardSession::SetGame(const GgfGame& game) {
    std::vector<Position> positions{game.start};
    Position position = game.start;
    for (size_t i = 0; i < game.moves.size(); ++i) {
        const GgfMove& move = game.moves[i];
        const std::string error = ApplyRecorded(position, move.side, move.recorded.move);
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
}

void NboardSession::PlayMove(const RecordedMove& move) {
    Position position = position_;
    int32_t side = position.side;
    // A real move by the side that is not to move is taken as a pass left out.
    if (move.move != PASS && !host_.HasLegalMove(position, side)) side = -side;
    const std::string error = ApplyRecorded(position, side, move.move);
    if (!error.empty()) {
        Status("error: move " + UpperMoveName(move.move) + ": " + error);
        return;
    }
    position_ = position;
    game_.push_back(position);
}

Judgement NboardSession::JudgeAt(const Position& position, int32_t level, bool reportPhases) {
    std::string lastLabel;
    const PollCallback onPoll = [&](const ThinkSnapshot& snapshot) {
        if (input_.Ready()) {
            interrupted_ = true;
            return false;
        }
        if (reportPhases && !snapshot.label.empty() && snapshot.label != lastLabel) {
            lastLabel = snapshot.label;
            Status("thinking: " + snapshot.label);
        }
        return true;
    };
    return Judge(
        host_, position, [level](const Position&) { return level; }, onPoll);
}

std::string NboardSession::EvalText(const Judgement& judgement) const {
    if (judgement.score == NO_SCORE) return "";
    char text[32];
    switch (judgement.scale) {
        case ScoreScale::EvaluationUnits:
            if (IsDecidedMidgameScore(judgement.score)) {
                return std::to_string(judgement.score / MIDGAME_DISC_UNITS);
            }
            std::snprintf(text, sizeof text, "%.1f", judgement.score / MIDGAME_UNITS_PER_SHOWN);
            return text;
        case ScoreScale::WinLossDraw:
            return judgement.score > 0 ? "1" : judgement.score < 0 ? "-1" : "0";
        case ScoreScale::ExactDiscs:
            return std::to_string(judgement.score);
        case ScoreScale::None:
            break;
    }
    return "";
}

void NboardSession::Go() {
    if (host_.GameOver(position_)) {
        Status("error: go: the game is over");
        return;
    }
    interrupted_ = false;
    const Judgement judgement = JudgeAt(position_, level_, true);
    if (interrupted_) return;
    Send("nodestats " + std::to_string(judgement.nodes) + " " + Seconds(judgement.elapsedMs));
    std::string reply = "=== " + UpperMoveName(judgement.move);
    const std::string eval = EvalText(judgement);
    reply += "/" + eval + "/" + Seconds(judgement.elapsedMs);
    Status("");
    Send(reply);
}

void NboardSession::Hint() {
    if (host_.GameOver(position_)) {
        Status("error: hint: the game is over");
        return;
    }
    interrupted_ = false;
    const int32_t empties = CountEmpties(position_.board);
    const int32_t threshold = level_ % 100;
    const int32_t midgameDepth = level_ / 100;
    // Deepening one think at a time, each a complete result: the midgame depths that the
    // level reaches, then the solves that it ends with.
    std::vector<std::pair<int32_t, int32_t>> steps;  // level, plies
    for (int32_t plies = 1; plies <= midgameDepth && plies < empties; ++plies) {
        steps.emplace_back(plies * 100, plies);
    }
    if (empties <= threshold) {
        steps.emplace_back(WinLossDrawLevel(empties), 0);
        if (empties <= threshold - 2) steps.emplace_back(ExactSolveLevel(empties), 0);
    }
    if (steps.empty()) steps.emplace_back(level_, midgameDepth);
    Status("thinking");
    for (const auto& [level, plies] : steps) {
        const Judgement judgement = JudgeAt(position_, level, false);
        if (interrupted_) return;
        Send("search " + UpperMoveName(judgement.move) + " " +
             (EvalText(judgement).empty() ? "0" : EvalText(judgement)) + " 0 " +
             DepthMark(judgement, plies));
    }
    Status("");
}

void NboardSession::Analyze() {
    interrupted_ = false;
    Status("analysing");
    for (size_t index = game_.size(); index-- > 0;) {
        const Judgement judgement = JudgeAt(game_[index], level_, false);
        if (interrupted_) return;
        Send("analysis " + std::to_string(index) + " " +
             (EvalText(judgement).empty() ? "0" : EvalText(judgement)));
    }
    Status("");
}

int RunNboard(const std::vector<std::string>& words) {
    const char* name = "nboard";
    const Parsed<Arguments> arguments = ParseArguments(words, {{"module", true}});
    if (!arguments.ok()) return Report(name, arguments.error());
    if (!arguments.value().positional.empty()) {
        return Report(name, "unexpected argument '" + arguments.value().positional.front() + "'");
    }
    const Parsed<HostSession*> session = OpenSession(arguments.value());
    if (!session.ok()) return Report(name, session.error(), EXIT_NO_ENGINE);
    LineQueue input(stdin);
    NboardSession nboard(*session.value(), input, stdout);
    nboard.Run();
    session.value()->Stop();
    return 0;
}

}  // namespace orvane::cli
