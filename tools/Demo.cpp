// A small demonstration of the engine core: the game-tree leaf counts from the initial
// position with their speed, and the static evaluation of the initial position and of a
// position given on the command line.

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "board/BoardCounts.h"
#include "board/Perft.h"
#include "eval/Evaluate.h"
#include "eval/PatternTables.h"

namespace orvane {
namespace {

// Reads the whole command line first, then does the work in a fixed order: leaf counts, pattern
// tables, evaluations. A bad argument therefore ends the program before any counting starts. The
// pattern tables are built once, after the leaf counts and before the first evaluation. The
// results go to standard output, and the exit code comes back through Run to main.
constexpr int32_t DEFAULT_DEPTH = 8;
constexpr int32_t MAX_DEPTH = 11;  // depth 11 takes some seconds; each ply costs about 8 times more
constexpr int EXIT_BAD_ARGUMENTS = 2;

constexpr const char* USAGE =
    "usage: orvane-demo [--depth N] [--board POSITION]\n"
    "  --depth N          count the leaves of the game tree from the initial position\n"
    "                     to depths 1..N, 1 <= N <= 11 (default 8)\n"
    "  --board POSITION   also evaluate POSITION: 64 characters, square 0 (row 0, column 0)\n"
    "                     first, row by row; X x * for a disc of +1, O o 0 for a disc of -1,\n"
    "                     - . for an empty square\n"
    "  -h, --help         show this text\n";

// `board` keeps the raw text until the whole command line has been read; when unset, only the
// initial position is evaluated.
struct Options {
    int32_t depth = DEFAULT_DEPTH;
    std::optional<std::string> board;
};

// A character for a message: itself in quotes when printable, else its byte value.
std::string Shown(char c) {
    // Where char is signed, a byte such as 0xC3 is negative and would print as 0xFFFFFFC3 without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    char text[16];
    std::snprintf(text, sizeof text, "byte 0x%02X", byte);
    return text;
}

// Reads a board of 64 characters; on a fault writes the reason to `error`.
bool ParseBoard(std::string_view text, int8_t* board, std::string& error) {
    // Checked first, so that the loop below can index `text` up to square 63. The size counts
    // bytes, so a character that takes two bytes in UTF-8 counts twice.
    if (text.size() != BOARD_SQUARES) {
        error = "a position has 64 characters, this one has " + std::to_string(text.size());
        return false;
    }
    for (int32_t square = 0; square < BOARD_SQUARES; ++square) {
        switch (text[square]) {
            case 'X':
            case 'x':
            case '*':
                board[square] = 1;
                break;
            case 'O':
            case 'o':
            case '0':
                board[square] = -1;
                break;
            case '-':
            case '.':
                board[square] = 0;
                break;
            default:
                // Squares count from 0 but the message counts from 1: a fault at square 0 is
                // reported as character 1. The squares before it are already written, so `board`
                // is only usable after a true return.
                error = "character " + std::to_string(square + 1) + " of the position, " +
                        Shown(text[square]) + ", is none of X x * O o 0 - .";
                return false;
        }
    }
    return true;
}

bool ParseDepth(std::string_view text, int32_t& depth) {
    const char* end = text.data() + text.size();
    // from_chars accepts neither leading spaces nor a plus sign, and it stops at the first
    // character that doesn't fit: "8x" leaves `stop` before `end` and is refused. "12" does parse,
    // so `depth` holds 12 although the result is false; the caller must then give up.
    const auto [stop, status] = std::from_chars(text.data(), end, depth);
    return status == std::errc() && stop == end && depth >= 1 && depth <= MAX_DEPTH;
}

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "orvane-demo: %s\n%s", message.c_str(), USAGE);
    return EXIT_BAD_ARGUMENTS;
}

void PrintBoard(const int8_t* board) {
    for (int32_t row = 0; row < BOARD_WIDTH; ++row) {
        std::printf("  ");
        for (int32_t column = 0; column < BOARD_WIDTH; ++column) {
            const int8_t disc = board[row * BOARD_WIDTH + column];
            std::printf(" %c", disc > 0 ? 'X' : disc < 0 ? 'O' : '-');
        }
        std::printf("\n");
    }
}

void PrintEvaluation(const char* title, const int8_t* board) {
    const int32_t empties = CountEmptiesOf(board);
    const int32_t balance = DiscBalanceOf(board, 1);
    // With p discs of +1 and m of -1, the disc count is p + m and the balance p - m, so their sum
    // is 2p and the halving is exact. For 10 empties and a balance of 6: (64 - 10 + 6) / 2 = 30,
    // which leaves 24 for O.
    const int32_t plus = (BOARD_SQUARES - empties + balance) / 2;
    std::printf("%s:\n", title);
    PrintBoard(board);
    std::printf("  X (+1) %d discs, O (-1) %d discs, %d empty\n", plus,
                BOARD_SQUARES - empties - plus, empties);
    std::printf("  Evaluate for X (+1): %d, for O (-1): %d\n", Evaluate(board, 1),
                Evaluate(board, -1));
}

void RunPerft(int32_t maxDepth) {
    int8_t initial[BOARD_SQUARES];
    SetInitialPosition(initial);
    std::printf("Leaves of the game tree from the initial position, X (+1) to move\n");
    std::printf("%5s %14s %12s %16s\n", "depth", "leaves", "seconds", "leaves/second");
    for (int32_t depth = 1; depth <= maxDepth; ++depth) {
        const auto start = std::chrono::steady_clock::now();
        const uint64_t leaves = Perft(initial, 1, depth);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const double seconds = elapsed.count();
        // A shallow count can finish within one tick of the clock; the rate is then shown as a
        // dash instead of dividing by zero.
        if (seconds > 0) {
            std::printf("%5d %14llu %12.4f %16.0f\n", depth,
                        static_cast<unsigned long long>(leaves), seconds,
                        static_cast<double>(leaves) / seconds);
        } else {
            std::printf("%5d %14llu %12.4f %16s\n", depth, static_cast<unsigned long long>(leaves),
                        seconds, "-");
        }
    }
}

int Run(int argc, char** argv) {
    Options options;
    // Arguments take effect from left to right: a repeated option keeps its last value, and help
    // is shown only if no earlier argument was refused.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::printf("%s", USAGE);
            return 0;
        }
        if (argument != "--depth" && argument != "--board") {
            return BadArguments("unknown argument '" + std::string(argument) + "'");
        }
        if (i + 1 >= argc) return BadArguments(std::string(argument) + " needs a value");
        // Takes the next argument whatever it looks like, so "--depth --help" is refused as a bad
        // depth.
        const std::string_view value = argv[++i];
        if (argument == "--depth") {
            if (!ParseDepth(value, options.depth)) {
                return BadArguments("--depth wants a whole number from 1 to " +
                                    std::to_string(MAX_DEPTH) + ", not '" + std::string(value) +
                                    "'");
            }
        } else {
            options.board = std::string(value);
        }
    }

    // Filled only when a position was given, and read below under the same condition.
    int8_t given[BOARD_SQUARES];
    if (options.board) {
        std::string error;
        if (!ParseBoard(*options.board, given, error)) return BadArguments("--board: " + error);
    }

    RunPerft(options.depth);

    const auto start = std::chrono::steady_clock::now();
    BuildPatternTables();
    const std::chrono::duration<double, std::milli> built =
        std::chrono::steady_clock::now() - start;
    std::printf("\nPattern tables built in %.2f ms\n\n", built.count());

    int8_t initial[BOARD_SQUARES];
    SetInitialPosition(initial);
    PrintEvaluation("Initial position", initial);
    if (options.board) {
        std::printf("\n");
        PrintEvaluation("Given position", given);
    }
    return 0;
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
    return orvane::Run(argc, argv);
}
