/*
 * Builds the board as one string, row by row between two lines of column letters, with the disc
 * counts below. Gaps and squares alternate, and the last move's parentheses take the gaps on its
 * two sides, so a row is as wide with a mark as without.
 */
#include "cli/display/BoardDrawing.h"

#include <algorithm>

#include "cli/formats/Square.h"

namespace orvane::cli {
namespace {

constexpr const char* COLUMNS = "    a b c d e f g h\n";
constexpr const char* BOARD_COLOUR = "\x1b[42m";
constexpr const char* BLACK_COLOUR = "\x1b[1;30m";
constexpr const char* WHITE_COLOUR = "\x1b[1;97m";
constexpr const char* HINT_COLOUR = "\x1b[93m";
constexpr const char* MARK_COLOUR = "\x1b[1;91m";
constexpr const char* EMPTY_COLOUR = "\x1b[32m";
constexpr const char* PLAIN = "\x1b[0m";

// The reset drops the background too, so the board's colour is set again for the gap or square
// that follows.
std::string Painted(char symbol, const char* colour, DrawingStyle style) {
    if (!style.colours) return std::string(1, symbol);
    return std::string(colour) + symbol + PLAIN + BOARD_COLOUR;
}

}  // namespace

std::string DrawBoard(const Position& position, int32_t lastMove,
                      const std::vector<int32_t>& legalMoves, DrawingStyle style) {
    std::string out = COLUMNS;
    for (int32_t row = 0; row < 8; ++row) {
        out += ' ';
        out += static_cast<char>('1' + row);
        out += ' ';
        if (style.colours) out += BOARD_COLOUR;
        // Nine steps for eight squares: the ninth draws just the gap after column h, where a mark
        // on that column closes.
        for (int32_t column = 0; column <= 8; ++column) {
            const int32_t square = row * 8 + column;
            // The column tests keep a mark in its own row: with `lastMove` 7 (h1), the first gap
            // of the second row also has `square - 1` equal to 7, and without `column > 0` it
            // would get a ')'.
            const bool markOpens = column < 8 && square == lastMove;
            const bool markCloses = column > 0 && square - 1 == lastMove;
            if (markOpens) {
                out += Painted('(', MARK_COLOUR, style);
            } else if (markCloses) {
                out += Painted(')', MARK_COLOUR, style);
            } else {
                out += ' ';
            }
            // Must come before the board is read: in the last row `square` is 64 here, one past
            // the last square.
            if (column == 8) break;
            const int8_t disc = position.board[square];
            if (disc == BLACK) {
                out += Painted('X', BLACK_COLOUR, style);
            } else if (disc == WHITE) {
                out += Painted('O', WHITE_COLOUR, style);
            } else if (std::find(legalMoves.begin(), legalMoves.end(), square) !=
                       legalMoves.end()) {
                out += Painted('+', HINT_COLOUR, style);
            } else {
                out += Painted('.', EMPTY_COLOUR, style);
            }
        }
        if (style.colours) out += PLAIN;
        out += static_cast<char>('1' + row);
        out += '\n';
    }
    out += COLUMNS;
    out += "  Black X " + std::to_string(CountDiscs(position.board, BLACK)) + "   White O " +
           std::to_string(CountDiscs(position.board, WHITE)) + "\n";
    return out;
}

}  // namespace orvane::cli
