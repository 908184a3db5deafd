// The search bench: a fixed set of positions, each thought at a fixed level with a fixed
// clock (and so a fixed shuffle), printing per position the move, score, node count and
// speed, then the total node count as the signature of the search's behaviour.
//
//   bench                      every position
//   bench N                    position N only
//   bench --positions          list the set as "N BOARD SIDE LEVEL"; bench takes the last three
//   bench BOARD SIDE LEVEL     one given position: 64 characters X/O/- from square 0 (a1),
//                              side X or O, level as the host gives it (depth x 100 + threshold)
//   bench --perft D            leaves of the game tree from the initial position, depths 1..D
//                              (the move generator alone, with the published counts to check)
// ORVANE_NODE_FORM=NAME (base, lanes, avx2-lanes, avx2) runs the searches in that form instead of
// the widest the processor runs, where the build has it and the processor runs it.

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "board/ApplyMove.h"
#include "board/Board.h"
#include "board/BoardCounts.h"
#include "board/Perft.h"
#include "board/TargetForms.h"
#include "eval/PatternTables.h"
#include "search/Level.h"
#include "search/Think.h"
#include "search/ThinkClock.h"
#include "search/ThinkRecord.h"

namespace {

using namespace orvane;

constexpr int32_t EXIT_USAGE = 2;
constexpr int32_t HIGHEST_LEVEL = 9999;

// Every think of the bench reads this clock, so every run shuffles alike.
constexpr uint32_t BENCH_CLOCK = 20240601;
uint32_t BenchClock() {
    return BENCH_CLOCK;
}

struct BenchPosition {
    int8_t board[BOARD_SQUARES];
    Side side;
    int32_t level;
};

// Lists the legal moves of `side` in square order into `moves` and returns their number.
int32_t LegalMoves(const int8_t* board, Side side, int32_t* moves) {
    int32_t count = 0;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        int8_t copy[BOARD_SQUARES];
        std::memcpy(copy, board, BOARD_SQUARES);
        if (copy[square] == 0 && ApplyMove(side, copy, square) > 0) moves[count++] = square;
    }
    return count;
}

// The first position with `empties` empty squares of a game in which each side picks
// among its legal moves with a fixed-seed generator: the same on every platform. The side
// to move there has a legal move (a side without one has passed).
BenchPosition GamePosition(uint32_t seed, int32_t empties, int32_t level) {
    BenchPosition position{{}, 1, level};
    SetInitialPosition(position.board);
    std::mt19937 rng(seed);
    int32_t moves[BOARD_SQUARES];
    while (true) {
        int32_t count = LegalMoves(position.board, position.side, moves);
        if (count == 0) {
            position.side = -position.side;
            count = LegalMoves(position.board, position.side, moves);
            if (count == 0) break;  // the game is over before reaching `empties`
        }
        if (CountEmptiesOf(position.board) <= empties) break;
        ApplyMove(position.side, position.board, moves[rng() % count]);
        position.side = -position.side;
    }
    return position;
}

std::vector<BenchPosition> BenchPositions() {
    return {
        GamePosition(1, 60, 1200),  // the initial position
        GamePosition(2, 52, 1100),  // opening
        GamePosition(3, 44, 1100),  // early midgame
        GamePosition(4, 34, 1000),  // midgame
        GamePosition(5, 26, 1000),  // late midgame
        GamePosition(12, 20, 20),   // win/loss/draw from 20 empty squares
        GamePosition(7, 18, 18),    // win/loss/draw from 18
        GamePosition(8, 16, 1020),  // ten midgame iterations, then exact from 16
        GamePosition(9, 16, 18),    // exact from 16
        GamePosition(10, 15, 17),   // exact from 15
        GamePosition(11, 14, 16),   // exact from 14
    };
}

std::string SquareName(int32_t square) {
    if (square < 0 || square >= BOARD_SQUARES) return "--";
    return {static_cast<char>('a' + square % BOARD_WIDTH),
            static_cast<char>('1' + square / BOARD_WIDTH)};
}

struct Totals {
    int64_t nodes = 0;
    double seconds = 0;
    int64_t midgameNodes = 0;
    double midgameSeconds = 0;
    int64_t endgameNodes = 0;
    double endgameSeconds = 0;
};

double PerSecond(int64_t nodes, double seconds) {
    return seconds > 0 ? nodes / seconds : 0;
}

void RunPosition(int32_t number, const BenchPosition& position, Totals& totals) {
    ThinkRecord record{};
    char statusText[STATUS_TEXT_BYTES] = {};
    const ReportRecords previous = ThinkRecords;
    ThinkRecords = {&record, statusText};
    record.side = position.side;
    record.level = position.level;
    SetThinkClock(BenchClock);

    const auto start = std::chrono::steady_clock::now();
    Think(position.board);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ThinkRecords = previous;  // the record lives only as long as this call

    // The count is the host's 32-bit field; read it as unsigned so a long think still adds up.
    const int64_t nodes = static_cast<uint32_t>(record.nodeCount);
    const int32_t empties = CountEmptiesOf(position.board);
    std::printf("%3d %7d %6d %5s %7d %12lld %9.3f %12.0f  %s\n", number, empties, position.level,
                SquareName(record.bestMove).c_str(), record.bestScore,
                static_cast<long long>(nodes), seconds, PerSecond(nodes, seconds), statusText);

    totals.nodes += nodes;
    totals.seconds += seconds;
    // A think that ends in a solve counts as endgame, midgame iterations before it included.
    const bool endgame = empties <= LevelThreshold(position.level);
    (endgame ? totals.endgameNodes : totals.midgameNodes) += nodes;
    (endgame ? totals.endgameSeconds : totals.midgameSeconds) += seconds;
}

// The board as the command line takes it: X for +1, O for -1, - for empty, from square 0.
std::string BoardText(const int8_t* board) {
    std::string text;
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        text += board[square] > 0 ? 'X' : board[square] < 0 ? 'O' : '-';
    }
    return text;
}

int ListPositions(const std::vector<BenchPosition>& positions) {
    for (size_t i = 0; i < positions.size(); ++i) {
        std::printf("%zu %s %c %d\n", i + 1, BoardText(positions[i].board).c_str(),
                    positions[i].side > 0 ? 'X' : 'O', positions[i].level);
    }
    return 0;
}

bool ParseInteger(std::string_view text, int32_t low, int32_t high, int32_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value >= low && value <= high;
}

bool ParseBoard(std::string_view text, int8_t* board, std::string& problem) {
    if (text.size() != BOARD_SQUARES) {
        problem = "a board is 64 characters, not " + std::to_string(text.size());
        return false;
    }
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        const char c = text[square];
        if (c != 'X' && c != 'O' && c != '-') {
            problem = "square " + SquareName(square) + " holds '" + std::string(1, c) +
                      "'; use X, O or -";
            return false;
        }
        board[square] = c == 'X' ? 1 : c == 'O' ? -1 : 0;
    }
    return true;
}

// Deep enough to be measured, shallow enough to end within a minute.
constexpr int32_t DEEPEST_PERFT = 11;

// "depth leaves seconds leaves/second", one line per depth.
int RunPerft(int32_t deepest) {
    int8_t initial[BOARD_SQUARES];
    SetInitialPosition(initial);
    std::printf("%5s %14s %12s %16s\n", "depth", "leaves", "seconds", "leaves/second");
    for (int32_t depth = 1; depth <= deepest; ++depth) {
        const auto start = std::chrono::steady_clock::now();
        const uint64_t leaves = Perft(initial, 1, depth);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("%5d %14llu %12.4f %16.0f\n", depth, static_cast<unsigned long long>(leaves),
                    elapsed.count(), PerSecond(static_cast<int64_t>(leaves), elapsed.count()));
    }
    return 0;
}

int Usage(const char* program, const std::string& problem) {
    std::fprintf(stderr,
                 "%s: %s\n"
                 "usage: %s              run every bench position\n"
                 "       %s N            run bench position N\n"
                 "       %s --positions  list the positions as N BOARD SIDE LEVEL\n"
                 "       %s --perft D    leaves from the initial position, depths 1..D (1..%d)\n"
                 "       %s BOARD SIDE LEVEL\n"
                 "                       BOARD: 64 characters X/O/- from a1 to h8\n"
                 "                       SIDE: X or O; LEVEL: 0..%d (depth x 100 + threshold)\n",
                 program, problem.c_str(), program, program, program, program, DEEPEST_PERFT,
                 program, HIGHEST_LEVEL);
    return EXIT_USAGE;
}

// The node form the environment asks for, if any; false when it names none that runs here.
bool ChooseNodeForm(std::string& problem) {
    const char* const asked = std::getenv("ORVANE_NODE_FORM");
    if (asked == nullptr) return true;
    for (const NodeForm form : NODE_FORMS) {
        if (std::string_view(asked) != NodeFormName(form)) continue;
        if (!NodeFormRunsHere(form)) break;
        ChosenNodeForm = form;
        return true;
    }
    problem =
        "ORVANE_NODE_FORM=" + std::string(asked) +
        " is no node form of this build and processor (widest: " + NodeFormName(WidestNodeForm) +
        ")";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<BenchPosition> positions = BenchPositions();
    std::vector<std::pair<int32_t, BenchPosition>> selected;
    if (argc == 1) {
        for (size_t i = 0; i < positions.size(); ++i) {
            selected.emplace_back(static_cast<int32_t>(i + 1), positions[i]);
        }
    } else if (argc == 2 && std::string_view(argv[1]) == "--positions") {
        return ListPositions(positions);
    } else if (argc == 3 && std::string_view(argv[1]) == "--perft") {
        int32_t deepest = 0;
        if (!ParseInteger(argv[2], 1, DEEPEST_PERFT, deepest)) {
            return Usage(argv[0], "perft depth \"" + std::string(argv[2]) + "\" is not 1.." +
                                      std::to_string(DEEPEST_PERFT));
        }
        return RunPerft(deepest);
    } else if (argc == 2) {
        int32_t number = 0;
        if (!ParseInteger(argv[1], 1, static_cast<int32_t>(positions.size()), number)) {
            return Usage(argv[0], "no bench position \"" + std::string(argv[1]) + "\" (1 to " +
                                      std::to_string(positions.size()) + ")");
        }
        selected.emplace_back(number, positions[number - 1]);
    } else if (argc == 4) {
        BenchPosition position{};
        std::string problem;
        if (!ParseBoard(argv[1], position.board, problem)) return Usage(argv[0], problem);
        const std::string_view side = argv[2];
        if (side != "X" && side != "O") {
            return Usage(argv[0], "side \"" + std::string(side) + "\" is neither X nor O");
        }
        position.side = side == "X" ? 1 : -1;
        if (!ParseInteger(argv[3], 0, HIGHEST_LEVEL, position.level)) {
            return Usage(argv[0], "level \"" + std::string(argv[3]) + "\" is not 0.." +
                                      std::to_string(HIGHEST_LEVEL));
        }
        selected.emplace_back(0, position);
    } else {
        return Usage(argv[0], "wrong number of arguments");
    }

    std::string formProblem;
    if (!ChooseNodeForm(formProblem)) return Usage(argv[0], formProblem);
    BuildPatternTables();
    std::printf("  # empties  level  move   score        nodes  time (s)      nodes/s  phase\n");
    Totals totals;
    for (const auto& [number, position] : selected)
        RunPosition(number, position, totals);
    std::printf("signature: %lld\n", static_cast<long long>(totals.nodes));
    std::printf("nodes/second: %.0f (midgame %.0f, endgame %.0f)\n",
                PerSecond(totals.nodes, totals.seconds),
                PerSecond(totals.midgameNodes, totals.midgameSeconds),
                PerSecond(totals.endgameNodes, totals.endgameSeconds));
    std::printf("node form: %s\n", NodeFormName(ChosenNodeForm));
    return 0;
}
