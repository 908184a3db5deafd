#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ProgramSupport.h"
#include "cli/display/BoardDrawing.h"
#include "cli/formats/Square.h"
#include "cli/os/Terminal.h"
#include "cli/session/Levels.h"
#include "cli/session/ThinkDisplay.h"

namespace orvane::cli {
namespace {

constexpr const char* NAME = "play";

struct PlayedMove {
    Position before;
    int32_t move;  // a square or PASS
    bool byEngine;
};

struct PlaySettings {
    int32_t level = DEFAULT_LEVEL;
    bool engineBlack = false;
    bool engineWhite = true;
    bool colours = false;
    bool redraw = false;
    bool inputIsTerminal = false;
};

std::string Lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool EngineMoves(const PlaySettings& settings, int32_t side) {
    return side == BLACK ? settings.engineBlack : settings.engineWhite;
}

std::string MoveList(const std::vector<PlayedMove>& played) {
    std::string list;
    for (const PlayedMove& entry : played) {
        if (!list.empty()) list += ' ';
        list += MoveName(entry.move, entry.before.side);
    }
    return list;
}

void ShowResult(const Position& position, const std::vector<PlayedMove>& played) {
    const int32_t black = CountDiscs(position.board, BLACK);
    const int32_t white = CountDiscs(position.board, WHITE);
    const int32_t score = FinalScore(position.board, BLACK);
    std::cout << "Game over: Black " << black << ", White " << white << ". ";
    if (score == 0) {
        std::cout << "Draw.\n";
    } else {
        std::cout << (score > 0 ? "Black" : "White") << " wins by " << (score > 0 ? score : -score)
                  << ".\n";
    }
    std::cout << "Moves: " << MoveList(played) << "\n";
    std::cout << "Final score: " << (score > 0 ? "+" : "") << score << " for Black\n" << std::flush;
}

// Takes moves back to the position before the last move of the person.
bool Undo(std::vector<PlayedMove>& played, Position& position) {
    size_t keep = played.size();
    while (keep > 0 && played[keep - 1].byEngine)
        --keep;
    if (keep == 0) return false;
    position = played[keep - 1].before;
    played.resize(keep - 1);
    return true;
}

int PlayGame(HostSession& session, Position position, const PlaySettings& settings) {
    std::vector<PlayedMove> played;
    const DrawingStyle style{settings.colours};
    bool drawn = false;
    while (true) {
        const std::vector<int32_t> moves = session.LegalMoves(position);
        const bool engineTurn = EngineMoves(settings, position.side);
        if (!drawn) {
            const int32_t last = played.empty() ? PASS : played.back().move;
            std::cout << "\n"
                      << DrawBoard(position, last, engineTurn ? std::vector<int32_t>{} : moves,
                                   style);
            drawn = true;
        }
        if (moves.empty()) {
            Position passed = position;
            passed.side = -position.side;
            if (!session.HasLegalMove(passed, passed.side)) {
                ShowResult(position, played);
                return 0;
            }
            std::cout << SideName(position.side) << " has no legal move and passes.\n";
            played.push_back({position, PASS, engineTurn});
            position = passed;
            drawn = false;
            continue;
        }
        if (engineTurn) {
            std::cout << "Orvane (" << SideName(position.side) << ") thinks at level "
                      << settings.level << "\n"
                      << std::flush;
            const ThinkSnapshot result = ThinkWithStatus(session, position, settings.level,
                                                         std::nullopt, stdout, settings.redraw);
            if (result.bestMove < 0 || session.Flips(position, result.bestMove) <= 0) {
                return Report(NAME,
                              "the engine answered with an illegal move (" +
                                  std::to_string(result.bestMove) + ")",
                              EXIT_NO_ENGINE);
            }
            const Position before = position;
            session.Play(position, result.bestMove);
            played.push_back({before, result.bestMove, true});
            std::cout << "Orvane (" << SideName(before.side) << ") plays "
                      << MoveName(result.bestMove, before.side) << "  "
                      << ScoreText(result.bestScore, result.scale) << "\n";
            drawn = false;
            continue;
        }
        std::cout << SideName(position.side) << " to move (a move such as "
                  << SquareName(moves.front()) << ", undo or quit): " << std::flush;
        std::string line;
        if (!std::getline(std::cin, line)) {
            std::cout << "\nEnd of input: the game is left unfinished.\n";
            return 0;
        }
        // Typed input echoes on the terminal; piped input is echoed here, so that the
        // transcript reads the same.
        if (!settings.inputIsTerminal) std::cout << OneLine(line) << "\n";
        const std::string word = Lowered(Trimmed(line));
        if (word.empty()) continue;
        if (word == "quit" || word == "q" || word == "exit") {
            std::cout << "Game abandoned. Moves: " << MoveList(played) << "\n";
            return 0;
        }
        if (word == "undo" || word == "u") {
            if (!Undo(played, position)) {
                std::cout << "Nothing to undo.\n";
            } else {
                drawn = false;
            }
            continue;
        }
        const Parsed<int32_t> move = ParseMove(word);
        if (!move.ok()) {
            std::cout << OneLine(move.error()) << "\n";
            continue;
        }
        if (move.value() == PASS) {
            std::cout << "You have a legal move, so you cannot pass.\n";
            continue;
        }
        const Position before = position;
        if (!session.Play(position, move.value())) {
            std::cout << SquareName(move.value()) << " is not a legal move for "
                      << SideName(position.side) << ".\n";
            continue;
        }
        played.push_back({before, move.value(), false});
        drawn = false;
    }
}

}  // namespace

int RunPlay(const std::vector<std::string>& words) {
    const Parsed<Arguments> parsed = ParseArguments(words, {{"level", true},
                                                            {"colour", true},
                                                            {"color", true},
                                                            {"self", false},
                                                            {"from", true},
                                                            {"plain", false},
                                                            {"module", true}});
    if (!parsed.ok()) return Report(NAME, parsed.error());
    const Arguments& arguments = parsed.value();
    if (!arguments.positional.empty()) {
        return Report(NAME, "unexpected argument '" + arguments.positional.front() + "'");
    }
    PlaySettings settings;
    if (const auto level = arguments.Value("level")) {
        const Parsed<int32_t> value = ParseIntegerFlag("level", *level, 0, LEVEL_MAX);
        if (!value.ok()) return Report(NAME, value.error());
        settings.level = value.value();
    }
    std::optional<std::string> colour = arguments.Value("colour");
    if (!colour) colour = arguments.Value("color");
    if (colour) {
        const std::string chosen = Lowered(*colour);
        if (chosen == "black" || chosen == "x") {
            settings.engineBlack = false;
            settings.engineWhite = true;
        } else if (chosen == "white" || chosen == "o") {
            settings.engineBlack = true;
            settings.engineWhite = false;
        } else {
            return Report(NAME, "--colour: '" + *colour + "' is not black or white");
        }
    }
    if (arguments.Has("self")) {
        if (colour) return Report(NAME, "--self and --colour exclude each other");
        settings.engineBlack = true;
        settings.engineWhite = true;
    }
    Position start = InitialPosition();
    if (const auto from = arguments.Value("from")) {
        const Parsed<Position> position = ParsePosition(*from);
        if (!position.ok()) return Report(NAME, "--from: " + position.error());
        start = position.value();
    }
    const bool terminal = IsTerminal(stdout) && !arguments.Has("plain");
    settings.colours = terminal && std::getenv("NO_COLOR") == nullptr;
    settings.redraw = terminal;
    settings.inputIsTerminal = IsTerminal(stdin);

    const Parsed<HostSession*> session = OpenSession(arguments);
    if (!session.ok()) return Report(NAME, session.error(), EXIT_NO_ENGINE);
    return PlayGame(*session.value(), start, settings);
}

}  // namespace orvane::cli
