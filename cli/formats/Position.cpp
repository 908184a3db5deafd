/*
 * Converts positions between text and 64 signed bytes plus a side to move, and counts discs for
 * the value of a finished game. ParsePositionPrefix is the strict reader: 64 unbroken board
 * characters, white space, one side character. ParsePosition first lets PastedPosition bring
 * looser layouts into that form, then hands over to the strict reader and refuses anything but
 * white space after it. The two final scores use the same counts and differ in what they do with
 * empty squares.
 */
#include "cli/formats/Position.h"

#include <cctype>

#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

constexpr size_t BOARD_CHARACTERS = 64;

// The disc a board character stands for, or 2 when it stands for none.
int8_t SquareValue(char c) {
    switch (c) {
        case 'X':
        case 'x':
        case '*':
            return BLACK;
        case 'O':
        case 'o':
        case '0':
            return WHITE;
        case '-':
        case '.':
            return 0;
        default:
            // 2 lies outside the board values -1, 0 and +1, so it can serve as the mark for a bad
            // character.
            return 2;
    }
}

std::string Shown(char c) {
    // The cast keeps the byte in the range isprint accepts; in the fallback below it makes byte
    // 200 show as 200, not as a negative number.
    if (std::isprint(static_cast<unsigned char>(c))) return std::string("'") + c + "'";
    return "byte " + std::to_string(static_cast<unsigned char>(c));
}

}  // namespace

Position InitialPosition() {
    Position position;
    // 27 is row 3, column 3 counted from 0, which is d4; the side stays at its default, Black.
    position.board[27] = WHITE;
    position.board[28] = BLACK;
    position.board[35] = BLACK;
    position.board[36] = WHITE;
    return position;
}

Parsed<Position> ParsePositionPrefix(std::string_view text, size_t* consumed) {
    Position position;
    size_t at = 0;
    for (; at < BOARD_CHARACTERS; ++at) {
        if (at >= text.size() || IsSpace(text[at])) {
            return Parsed<Position>::Fail("position has " + std::to_string(at) +
                                          " squares, 64 are needed");
        }
        const int8_t value = SquareValue(text[at]);
        if (value == 2) {
            return Parsed<Position>::Fail("position character " + std::to_string(at + 1) + " (" +
                                          Shown(text[at]) + ") is not X, O or -");
        }
        position.board[at] = value;
    }
    // Only the end of the text or white space gets past this, so at least one blank parts the
    // board from the side.
    if (at < text.size() && !IsSpace(text[at])) {
        return Parsed<Position>::Fail("position has more than 64 squares");
    }
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (at >= text.size()) return Parsed<Position>::Fail("position has no side to move");
    switch (text[at]) {
        case 'X':
        case 'x':
        case '*':
            position.side = BLACK;
            break;
        case 'O':
        case 'o':
        case '0':
            position.side = WHITE;
            break;
        default:
            return Parsed<Position>::Fail("side to move " + Shown(text[at]) + " is not X or O");
    }
    ++at;
    // A ';' may follow directly, as in a test-suite line; it is left unread for the caller.
    if (at < text.size() && !IsSpace(text[at]) && text[at] != ';') {
        return Parsed<Position>::Fail("side to move is followed by " + Shown(text[at]));
    }
    *consumed = at;
    return Parsed<Position>::Ok(position);
}

namespace {

// A position as players paste it: the 64 squares on one line or over several (8 rows of 8),
// then the side to move as a character or as the word Black or White. The white space
// among the squares is dropped and the word becomes its character; empty when the text
// is not written so (it is then read as it stands, and refused with the reason).
std::string PastedPosition(std::string_view text) {
    text = Trim(text);
    // Walks back from the end to the last white space, so the final word is the side and all
    // before it must be squares.
    size_t side = text.size();
    while (side > 0 && !IsSpace(text[side - 1]))
        --side;
    if (side == 0) return {};
    std::string squares;
    for (const char c : text.substr(0, side)) {
        if (IsSpace(c)) continue;
        if (SquareValue(c) == 2) return {};
        squares += c;
    }
    if (squares.size() != BOARD_CHARACTERS) return {};
    const std::string_view word = text.substr(side);
    std::string lowered(word);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view sideText = lowered == "black"   ? std::string_view("X")
                                      : lowered == "white" ? std::string_view("O")
                                                           : word;
    // A word other than black or white goes through unchanged, and the strict reader then accepts
    // or refuses it.
    return Cat(squares, " ", sideText);
}

}  // namespace

Parsed<Position> ParsePosition(std::string_view text) {
    const std::string pasted = PastedPosition(text);
    // `text` now points into `pasted`, which has to live until the parsing is done.
    if (!pasted.empty()) text = pasted;
    size_t start = 0;
    while (start < text.size() && IsSpace(text[start]))
        ++start;
    size_t consumed = 0;
    Parsed<Position> parsed = ParsePositionPrefix(text.substr(start), &consumed);
    if (!parsed.ok()) return parsed;
    // A ';' that the prefix reader lets stand is refused here.
    for (size_t at = start + consumed; at < text.size(); ++at) {
        if (!IsSpace(text[at])) {
            return Parsed<Position>::Fail("unexpected " + Shown(text[at]) +
                                          " after the side to move");
        }
    }
    return parsed;
}

std::string PositionText(const Position& position) {
    std::string text;
    text.reserve(BOARD_CHARACTERS + 2);
    for (const int8_t square : position.board)
        text += square > 0 ? 'X' : square < 0 ? 'O' : '-';
    text += ' ';
    text += position.side > 0 ? 'X' : 'O';
    return text;
}

std::string SideName(int32_t side) {
    return side > 0 ? "Black" : "White";
}

int32_t CountEmpties(const BoardBytes& board) {
    int32_t empties = 0;
    for (const int8_t square : board)
        empties += square == 0 ? 1 : 0;
    return empties;
}

// `side` has to be BLACK or WHITE; 0 would count the empty squares.
int32_t CountDiscs(const BoardBytes& board, int32_t side) {
    int32_t discs = 0;
    for (const int8_t square : board)
        discs += square == side ? 1 : 0;
    return discs;
}

int32_t FinalScore(const BoardBytes& board, int32_t side) {
    const int32_t own = CountDiscs(board, side);
    const int32_t other = CountDiscs(board, -side);
    const int32_t empties = CountEmpties(board);
    // With 40 discs to 0 and 24 empty squares this gives 88. An empty board meets neither test and
    // scores 0.
    if (other == 0 && own > 0) return 64 + empties;
    if (own == 0 && other > 0) return -(64 + empties);
    return own - other;
}

int32_t FinalScoreWinnerTakesEmpties(const BoardBytes& board, int32_t side) {
    const int32_t difference = CountDiscs(board, side) - CountDiscs(board, -side);
    const int32_t empties = CountEmpties(board);
    // 34 to 29 with 1 empty square gives 5 + 1 = 6, where FinalScore gives 5.
    return difference > 0 ? difference + empties : difference < 0 ? difference - empties : 0;
}

}  // namespace orvane::cli
